#pragma once
// The host side of the map menus: builds a map menu into a menu bar, a
// pop-up menu or one menu entry in the component's owner-drawn style, shows
// the pop-up menu, and makes tool bars of 22 × 22 flat buttons (with a
// 10-pixel drop-down button and its pop-up menu for an item that has
// children).  Every entry and button built from an item hands that item to
// the click handler; entries keep their item alive, so a script deleting
// an item never leaves an entry pointing nowhere.

#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

#include "base/RefCounted.h"
#include "script/MapMenuHost.h"

class QMenuBar;
class QProxyStyle;

namespace kartolo {

class TMapMenuItem;
class TMapMenuItemOwner;

using MapMenuClickHandler = std::function<void(TMapMenuItem& item)>;

class TMapMenuBuilder final : public IMapMenuHost {
public:
    static constexpr int ButtonSide = 22;
    static constexpr int DropDownWidth = 10;

    TMapMenuBuilder();
    ~TMapMenuBuilder() override;

    void SetClickHandler(MapMenuClickHandler handler) { m_onClick = std::move(handler); }
    // One of the three kinds of main menu target; setting one drops the others.
    void SetMainMenuTarget(QMenuBar* bar);
    void SetMainMenuTarget(QMenu* menu);
    void SetMainMenuTarget(QAction* entry);
    void SetPopUpTarget(QMenu* menu) { m_popUp = menu; }
    void SetToolBarHost(QWidget* host) { m_toolBarHost = host; }
    QWidget* ToolBar(int index) const;
    int ToolBarCount() const { return int(m_bars.size()); }

    void BuildMainMenu(TMapMenu& menu) override;
    void BuildPopUpMenu(TMapMenu& menu) override;
    void PopUp(int32_t x, int32_t y) override;
    bool HasToolBarHost() const override { return m_toolBarHost != nullptr; }
    void BuildToolBar(TMapMenu& menu, int32_t barIndex) override;

    // The item behind an entry or a button built from one.
    static TMapMenuItem* ItemOf(const QObject* entryOrButton);

private:
    void FillMenu(QMenu& target, const TMapMenuItemOwner& items);
    QAction* NewEntry(QObject* owner, TMapMenuItem& item, bool glyph);
    void Click(QObject* source);

    MapMenuClickHandler m_onClick;
    QPointer<QMenuBar> m_mainBar;
    QPointer<QMenu> m_mainMenu;
    QPointer<QAction> m_mainEntry;
    QPointer<QMenu> m_popUp;
    QPointer<QWidget> m_toolBarHost;
    std::vector<QPointer<QWidget>> m_bars;
    std::unique_ptr<QProxyStyle> m_style;
    // Menus made here that no target owns, so the style can be taken back from them.
    std::vector<QPointer<QMenu>> m_ownedMenus;
};

// An item's 16 × 16 glyph as a picture (none when it has none).
QImage GlyphImage(const TMapMenuItem& item);
// The 8 × 8 drop-down glyph: a black triangle pointing down.
QImage DropDownGlyph();

}  // namespace kartolo
