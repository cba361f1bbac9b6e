#pragma once
// The "Слои" window: the layers and the network levels of one page in two
// owner-drawn lists.  A double click switches a layer or a level on or off;
// unless the window is read-only, pop-up menus add, delete, rename and
// reorder them through the dialog library.  The pages tell it when their
// layer or level lists change (ILayerListObserver).

#include <QPointer>
#include <QWidget>

#include <functional>

#include "dialogs/Tzeldialogs.h"
#include "model/LayerListObserver.h"

class QMenu;
class QTabWidget;

namespace kartolo {

class TMapCommLevels;
class TMapLayerList;
class TMapPage;

class TMapLayersEdit : public QWidget, public ILayerListObserver {
    Q_OBJECT

public:
    using NotifyEvent = std::function<void(TMapLayersEdit* sender)>;

    static constexpr int LayersTab = 0;
    static constexpr int LevelsTab = 1;

    explicit TMapLayersEdit(QWidget* parent = nullptr);
    ~TMapLayersEdit() override;

    // Fills both lists from the page (none empties them) and selects the
    // page's current layer and the levels' current level.
    void ShowPage(TMapPage* page);
    // Refills the lists when the page is the one shown.
    void LayersChanged(TMapPage* page);
    // Forgets the page when it is the one shown.
    void DetachPage(TMapPage* page);

    // What the pages report.
    void PageShown(TMapPage* page) override { ShowPage(page); }
    void LayerListChanged(TMapPage* page) override { LayersChanged(page); }
    void PageRemoved(TMapPage* page) override { DetachPage(page); }
    TMapPage* Page() const { return m_page; }

    bool get_Visible() const { return isVisible(); }
    void set_Visible(bool visible) { setVisible(visible); }
    bool get_ReadOnly() const { return m_readOnly; }
    // Read-only takes both pop-up menus away from the lists.
    void set_ReadOnly(bool readOnly);
    // Puts the window into the control (no border) or back on its own
    // (a sizeable border); none is allowed.
    void set_Parent(QWidget* parent);
    void SetPosition(int left, int top) { move(left, top); }
    // 0 the layers, 1 the levels.
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);

    NotifyEvent OnMapVisibleChange;
    NotifyEvent OnCommsVisibleChange;
    NotifyEvent OnEditChange;

    TMapLayerList* LayerList() const { return m_layerList; }
    TMapLayerList* LevelList() const { return m_levelList; }
    QTabWidget* Tabs() const { return m_tabs; }
    QMenu* LayerMenu() const { return m_layerMenu; }
    QMenu* LevelMenu() const { return m_levelMenu; }
    // The wrapper its dialogs go through; a host may point it elsewhere.
    TZelDialogs& Dialogs() { return m_dialogs; }

    // The list handlers.
    void LayerListClick(int line);
    void LayerListDblClick(int line);
    void LevelListClick(int line);
    void LevelListDblClick(int line);
    void TabsChange();

    // The layer menu.
    void NewLayerClick();
    void DeleteLayerClick();
    void LayerPropertiesClick();
    void LayerUpClick();
    void LayerDownClick();
    // The level menu.
    void NewLevelClick();
    void DeleteLevelClick();
    void HiddenLevelClick();
    void LevelPropertiesClick();

private:
    void BuildMenus();
    void FillLists();
    TMapCommLevels* Levels() const;
    void MoveLayer(bool towardsTop);
    void Raise(const NotifyEvent& event) { if (event) event(this); }

    TMapPage* m_page = nullptr;
    bool m_readOnly = false;
    TZelDialogs m_dialogs;
    QTabWidget* m_tabs = nullptr;
    TMapLayerList* m_layerList = nullptr;
    TMapLayerList* m_levelList = nullptr;
    QMenu* m_layerMenu = nullptr;
    QMenu* m_levelMenu = nullptr;
};

}  // namespace kartolo
