#pragma once
// The "Поиск объекта" window of the map control: search texts one per line,
// an optional layer, the list of what was found; a double click on a result
// centres the map on it.  There is one per process, made by the map control
// (the latest control's window is the instance).

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/RefCounted.h"
#include "editors/MapFindSearch.h"
#include "model/MapPage.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kartolo {

class TMapFind : public QWidget {
    Q_OBJECT

public:
    using FindFocusedEvent = std::function<void(int32_t x, int32_t y)>;

    static constexpr int CriteriaTab = 0;
    static constexpr int ResultsTab = 1;

    explicit TMapFind(FindFocusedEvent onFindFocused = {});
    ~TMapFind() override;

    // The process-wide window, none when there is none.
    static TMapFind* Instance();
    static void SetInstance(TMapFind* find);

    // Clears the results and, for a page, refills the layer and level boxes.
    void SetFindPage(TMapPage* page);
    TMapPage* Page() const { return m_page.Get(); }
    // Moves the window to (x, y), or centres it on the screen when both are
    // negative; then sets the page, shows the window with an empty memo on
    // the first tab.
    void ShowFor(TMapPage* page, int x, int y);

    const TFoundObjects& Results() const { return m_results; }
    // The layer box's choice: 0 all layers, k layer k - 1, -1 when the text
    // typed into the box names no item.
    int LayerChoice() const;
    // The memo's lines as Windows-1251 text; a last line break ends the last
    // line rather than starting an empty one.
    std::vector<std::string> SearchLines() const;

    void FindButtonClick();
    void ResultListDblClick(int line);

    FindFocusedEvent OnFindFocused;

    QTabWidget* Tabs() const { return m_tabs; }
    QPlainTextEdit* Memo() const { return m_memo; }
    QComboBox* LayerBox() const { return m_layerBox; }
    QComboBox* LevelBox() const { return m_levelBox; }
    QPushButton* FindButton() const { return m_findButton; }
    QListWidget* ResultList() const { return m_resultList; }

private:
    void BuildCriteria(QWidget* tab);
    void PlaceFindButton();

    Ref<TMapPage> m_page;
    TFoundObjects m_results;
    QTabWidget* m_tabs = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QComboBox* m_layerBox = nullptr;
    QComboBox* m_levelBox = nullptr;
    QPushButton* m_findButton = nullptr;
    QListWidget* m_resultList = nullptr;
};

}  // namespace kartolo
