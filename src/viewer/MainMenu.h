#pragma once
// The main menu of the viewer: every item of the Файл, Маршруты, Страницы,
// Настройки, Вид, Карта and Помощь menus, owner-drawn in the map component's style.
// The window connects the items to its handlers.

#include <QObject>

#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QWidget;

namespace kartolo {

class TMapMenuStyle;

class TMainMenu final : public QObject {
    Q_OBJECT

public:
    // Fills the bar; the window owns the bar, this object its style.
    TMainMenu(QMenuBar& bar, QWidget& window);

    QMenu* N1 = nullptr;  // Файл
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;
    QAction* NExport = nullptr;  // the view or the page as a picture file
    QAction* N20 = nullptr;
    QAction* N5 = nullptr;
    QMenu* N15 = nullptr;  // Маршруты
    QAction* N17 = nullptr;
    QAction* N16 = nullptr;
    QAction* N18 = nullptr;
    QAction* RouteSearchItem = nullptr;  // the route window's search page
    QAction* GpxImportItem = nullptr;
    QAction* GpxExportItem = nullptr;
    QMenu* N6 = nullptr;     // Страницы
    QAction* N13 = nullptr;  // Настройки: the bar item itself
    QMenu* N9 = nullptr;     // Вид
    QAction* N10 = nullptr;
    QAction* N11 = nullptr;
    QAction* N7 = nullptr;
    QAction* FitItem = nullptr;       // Вся карта
    QAction* ScaleBarItem = nullptr;  // Масштабная линейка
    QMenu* RecentMenu = nullptr;      // Файл → Последние карты
    // Карта: the open map's own menus, hidden when it has none.
    QMenu* MapMenu = nullptr;
    QMenu* N8 = nullptr;  // Помощь
    QAction* N14 = nullptr;

    // One radio item per page name (UTF-8), the tag of each its index; the
    // item of `current` is checked.  Returns that item, or none.
    QAction* RebuildPages(const std::vector<std::string>& names, int current);
    // The page items, in page order.
    QList<QAction*> PageItems() const;

signals:
    // A page item was clicked: its tag.
    void PageChosen(int tag);

private:
    QMenu* AddMenu(QMenuBar& bar, const char* name, const char* utf8Caption);
    QAction* AddItem(QMenu& menu, const char* name, const char* utf8Caption, const char* shortcut = nullptr);
    void AddSeparator(QMenu& menu, const char* name);

    TMapMenuStyle* m_style;
    QActionGroup* m_pages;
};

}  // namespace kartolo
