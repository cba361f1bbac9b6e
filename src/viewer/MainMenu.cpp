/*
 * Builds the menu bar and renews its page items on demand. The constructor creates the menus in
 * the order they stand in the bar, through helpers that set caption, object name and shortcut.
 * RebuildPages can be called repeatedly: it replaces the radio items, and a click on one comes out
 * as PageChosen with that page's index.
 */
#include "viewer/MainMenu.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "editors/MapMenuStyle.h"

namespace kartolo {

TMainMenu::TMainMenu(QMenuBar& bar, QWidget& window) : QObject(&window), m_style(new TMapMenuStyle)
{
    setObjectName("MainMenu1");
    // QWidget::setStyle takes no ownership, so the style is parented here to be deleted with this
    // object.
    m_style->setParent(this);
    bar.setStyle(m_style);

    N1 = AddMenu(bar, "N1", "Файл");
    N2 = AddItem(*N1, "N2", "Открыть карту", "Ctrl+O");
    RecentMenu = N1->addMenu(QString::fromUtf8("Последние карты"));
    RecentMenu->setObjectName("RecentMenu");
    N3 = AddItem(*N1, "N3", "Печать карты");
    NExport = AddItem(*N1, "NExport", "Экспорт изображения...");
    AddSeparator(*N1, "N21");
    N20 = AddItem(*N1, "N20", "Поиск объекта", "Ctrl+F");
    AddSeparator(*N1, "N4");
    N5 = AddItem(*N1, "N5", "Выход", "F10");

    N15 = AddMenu(bar, "N15", "Маршруты");
    N17 = AddItem(*N15, "N17", "Таблица маршрутов");
    N17->setCheckable(true);
    AddSeparator(*N15, "N19");
    N16 = AddItem(*N15, "N16", "Проложить маршрут");
    N18 = AddItem(*N15, "N18", "Закрыть маршрут");
    AddSeparator(*N15, "RouteSearchSeparator");
    RouteSearchItem = AddItem(*N15, "RouteSearchItem", "Поиск маршрута...");
    AddSeparator(*N15, "GpxSeparator");
    GpxImportItem = AddItem(*N15, "GpxImportItem", "Импорт GPX...");
    GpxExportItem = AddItem(*N15, "GpxExportItem", "Экспорт GPX...");

    N6 = AddMenu(bar, "N6", "Страницы");
    m_pages = new QActionGroup(this);
    m_pages->setExclusive(true);

    N13 = bar.addAction(QString::fromUtf8("Настройки"));
    N13->setObjectName("N13");

    N9 = AddMenu(bar, "N9", "Вид");
    N10 = AddItem(*N9, "N10", "Координатная сетка");
    N10->setCheckable(true);
    // Set before the window can connect to the item, so the starting tick reaches no handler.
    N10->setChecked(true);
    N11 = AddItem(*N9, "N11", "Компас");
    N11->setCheckable(true);
    N11->setChecked(true);
    N7 = AddItem(*N9, "N7", "Слои", "F9");
    AddSeparator(*N9, "ViewSeparator");
    FitItem = AddItem(*N9, "FitItem", "Вся карта", "Home");
    ScaleBarItem = AddItem(*N9, "ScaleBarItem", "Масштабная линейка");
    ScaleBarItem->setCheckable(true);
    ScaleBarItem->setChecked(true);

    MapMenu = AddMenu(bar, "MapMenu", "Карта");
    // Hidden while empty; TMapScripting shows it once it has entries.
    MapMenu->menuAction()->setVisible(false);

    N8 = AddMenu(bar, "N8", "Помощь");
    N14 = AddItem(*N8, "N14", "О программе");
}

QMenu* TMainMenu::AddMenu(QMenuBar& bar, const char* name, const char* utf8Caption)
{
    QMenu* menu = bar.addMenu(QString::fromUtf8(utf8Caption));
    menu->setObjectName(name);
    // A style set on a widget does not pass to its children, so the menu needs it as well as the
    // bar.
    menu->setStyle(m_style);
    return menu;
}

QAction* TMainMenu::AddItem(QMenu& menu, const char* name, const char* utf8Caption, const char* shortcut)
{
    QAction* action = menu.addAction(QString::fromUtf8(utf8Caption));
    action->setObjectName(name);
    if (shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    return action;
}

void TMainMenu::AddSeparator(QMenu& menu, const char* name) { menu.addSeparator()->setObjectName(name); }

QAction* TMainMenu::RebuildPages(const std::vector<std::string>& names, int current)
{
    // actions() returns a copy, so the group can shrink during the loop. Deletion is deferred in
    // case the rebuild comes from a click on one of these items, whose signal is then still being
    // delivered.
    for (QAction* item : m_pages->actions()) {
        m_pages->removeAction(item);
        N6->removeAction(item);
        item->deleteLater();
    }
    // Stays null when `current` is outside the names, such as -1; then no item is checked.
    QAction* currentItem = nullptr;
    for (int i = 0; i < int(names.size()); ++i) {
        QAction* item = N6->addAction(QString::fromStdString(names[size_t(i)]));
        item->setCheckable(true);
        item->setData(i);
        m_pages->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { emit PageChosen(i); });
        if (i == current) {
            // setChecked emits toggled but not triggered, so marking the current page does not
            // send PageChosen.
            item->setChecked(true);
            currentItem = item;
        }
    }
    return currentItem;
}

QList<QAction*> TMainMenu::PageItems() const { return m_pages->actions(); }

}  // namespace kartolo
