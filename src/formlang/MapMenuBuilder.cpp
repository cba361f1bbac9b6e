/*
 * Turns map menu items into Qt actions, submenus and placed tool buttons. Each build clears its
 * target and makes new entries, with NewEntry and FillMenu calling each other down the tree of
 * items. A tag object under each entry or button holds its item; a click finds the tag again and
 * passes the item to the handler. One style object serves the menus built here, and since widgets
 * do not own their style, the destructor takes it back.
 */
#include "formlang/MapMenuBuilder.h"

#include <QBoxLayout>
#include <QCursor>
#include <QFrame>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>

#include "base/Cp1251.h"
#include "formlang/MapMenuBuilderStyle.h"
#include "script/MapMenus.h"

namespace kartolo {
namespace {

constexpr const char* ItemTagName = "kartolo-map-menu-item";

// The item an entry or a button stands for, kept alive with it.
class TItemTag final : public QObject {
public:
    TItemTag(QObject* owner, TMapMenuItem& item) : QObject(owner), Item(&item) { setObjectName(ItemTagName); }
    Ref<TMapMenuItem> Item;
};

QString ToQt(std::string_view cp1251) { return QString::fromStdString(Cp1251::ToUtf8(cp1251)); }

QColor ColorOf(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

}  // namespace

// A null image means no glyph, and callers test for it. With a side of 16, pixel (2, 3) is element
// 2 * 16 + 3 = 35.
QImage GlyphImage(const TMapMenuItem& item)
{
    if (!item.Glyph()) return {};
    QImage image(MapGlyphSide, MapGlyphSide, QImage::Format_RGB32);
    // Stored column by column.
    for (int x = 0; x < MapGlyphSide; ++x)
        for (int y = 0; y < MapGlyphSide; ++y) image.setPixelColor(x, y, ColorOf((*item.Glyph())[size_t(x * MapGlyphSide + y)]));
    return image;
}

QImage DropDownGlyph()
{
    // The rows are 7, 5, 3 and 1 pixels wide, at y 3 to 6.
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Line i from (i, i + 3) to (7 - i, i + 3), the end point left out.
    for (int i = 0; i < 4; ++i)
        for (int x = i; x < 7 - i; ++x) image.setPixelColor(x, i + 3, Qt::black);
    return image;
}

TMapMenuBuilder::TMapMenuBuilder() : m_style(std::make_unique<TMapMenuBuilderStyle>()) {}

// Only widgets still carrying this style are reset; one given another style since then is left as
// it is. Menus already destroyed show as null.
TMapMenuBuilder::~TMapMenuBuilder()
{
    // The style outlives nothing that uses it.
    for (QWidget* w : std::initializer_list<QWidget*>{m_mainBar.data(), m_mainMenu.data(), m_popUp.data()})
        if (w && w->style() == m_style.get()) w->setStyle(nullptr);
    for (QMenu* menu : m_ownedMenus)
        if (menu && menu->style() == m_style.get()) menu->setStyle(nullptr);
}

void TMapMenuBuilder::SetMainMenuTarget(QMenuBar* bar)
{
    m_mainBar = bar;
    m_mainMenu = nullptr;
    m_mainEntry = nullptr;
}

void TMapMenuBuilder::SetMainMenuTarget(QMenu* menu)
{
    m_mainBar = nullptr;
    m_mainMenu = menu;
    m_mainEntry = nullptr;
}

void TMapMenuBuilder::SetMainMenuTarget(QAction* entry)
{
    m_mainBar = nullptr;
    m_mainMenu = nullptr;
    m_mainEntry = entry;
}

TMapMenuItem* TMapMenuBuilder::ItemOf(const QObject* entryOrButton)
{
    if (!entryOrButton) return nullptr;
    // TItemTag has no Q_OBJECT, so by type any QObject child would match; the name is what picks
    // the tag.
    auto* tag = entryOrButton->findChild<TItemTag*>(ItemTagName, Qt::FindDirectChildrenOnly);
    return tag ? tag->Item.Get() : nullptr;
}

void TMapMenuBuilder::Click(QObject* source)
{
    if (TMapMenuItem* item = ItemOf(source); item && m_onClick) {
        // The handler may rebuild the menu and destroy the entry with its tag; this reference
        // keeps the item alive until the call returns.
        Ref<TMapMenuItem> keep(item);
        m_onClick(*item);
    }
}

QAction* TMapMenuBuilder::NewEntry(QObject* owner, TMapMenuItem& item, bool glyph)
{
    auto* entry = new QAction(ToQt(item.Caption()), owner);
    new TItemTag(entry, item);
    if (item.Caption() == "-") entry->setSeparator(true);
    if (glyph)
        if (QImage image = GlyphImage(item); !image.isNull()) entry->setIcon(QIcon(QPixmap::fromImage(image)));
    QObject::connect(entry, &QAction::triggered, entry, [this, entry] { Click(entry); });
    if (item.Count() > 0) {
        auto* sub = new QMenu();
        sub->setStyle(m_style.get());
        m_ownedMenus.push_back(sub);
        // A QAction does not own its menu, so the submenu is tied to its entry here: clearing a
        // target QMenu destroys its entries, and their submenus follow, level by level.
        QObject::connect(entry, &QObject::destroyed, sub, &QObject::deleteLater);
        FillMenu(*sub, item);
        entry->setMenu(sub);
    }
    return entry;
}

void TMapMenuBuilder::FillMenu(QMenu& target, const TMapMenuItemOwner& items)
{
    for (int i = 0; i < items.Count(); ++i) target.addAction(NewEntry(&target, *items.Item(i), true));
}

void TMapMenuBuilder::BuildMainMenu(TMapMenu& menu)
{
    if (m_mainBar) {
        m_mainBar->clear();
        m_mainBar->setStyle(m_style.get());
        // Entries directly in the bar have the bar drawing, without glyphs.
        for (int i = 0; i < menu.Count(); ++i) m_mainBar->addAction(NewEntry(m_mainBar, *menu.Item(i), false));
    } else if (m_mainMenu) {
        m_mainMenu->clear();
        m_mainMenu->setStyle(m_style.get());
        FillMenu(*m_mainMenu, menu);
    } else if (m_mainEntry) {
        QMenu* sub = m_mainEntry->menu();
        // Made once and reused: later builds find it on the entry, then clear and refill it. A
        // menu the entry already had is treated the same way.
        if (!sub) {
            sub = new QMenu();
            m_ownedMenus.push_back(sub);
            QObject::connect(m_mainEntry, &QObject::destroyed, sub, &QObject::deleteLater);
            m_mainEntry->setMenu(sub);
        }
        sub->clear();
        sub->setStyle(m_style.get());
        FillMenu(*sub, menu);
    }
}

void TMapMenuBuilder::BuildPopUpMenu(TMapMenu& menu)
{
    if (!m_popUp) return;
    m_popUp->clear();
    m_popUp->setStyle(m_style.get());
    FillMenu(*m_popUp, menu);
}

void TMapMenuBuilder::PopUp(int32_t x, int32_t y)
{
    if (!m_popUp) return;
    // A negative x or a y of zero or less means the mouse position, so (0, 40) is taken as given
    // and (40, 0) is not.
    m_popUp->popup(x < 0 || y <= 0 ? QCursor::pos() : QPoint(x, y));
}

QWidget* TMapMenuBuilder::ToolBar(int index) const
{
    return index >= 0 && index < ToolBarCount() ? m_bars[size_t(index)].data() : nullptr;
}

// The index of a living bar refills that bar. Any other index appends a new bar at the old count:
// with two bars, index 7 makes bar 2.
void TMapMenuBuilder::BuildToolBar(TMapMenu& menu, int32_t barIndex)
{
    if (!m_toolBarHost) return;
    QWidget* bar = ToolBar(barIndex);
    if (bar) {
        // Deleting the buttons also deletes their tags and the drop-down menus parented to them.
        qDeleteAll(bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    } else {
        auto* frame = new QFrame(m_toolBarHost);
        frame->setFrameShape(QFrame::NoFrame);
        bar = frame;
        m_bars.emplace_back(bar);
        if (auto* toolBar = qobject_cast<QToolBar*>(m_toolBarHost.data())) toolBar->addWidget(bar);
        else if (auto* layout = qobject_cast<QBoxLayout*>(m_toolBarHost->layout())) layout->addWidget(bar);
    }
    // x is the running left edge: an item with children and then one without give a button at 0, a
    // drop-down at 22, a button at 32 and a total width of 54.
    int x = 0;
    for (int i = 0; i < menu.Count(); ++i) {
        TMapMenuItem& item = *menu.Item(i);
        auto* button = new QToolButton(bar);
        button->setAutoRaise(true);
        button->setGeometry(x, 0, ButtonSide, ButtonSide);
        button->setToolTip(ToQt(item.Caption()));
        if (QImage glyph = GlyphImage(item); !glyph.isNull()) {
            button->setIcon(QIcon(QPixmap::fromImage(glyph)));
            button->setIconSize(glyph.size());
        }
        new TItemTag(button, item);
        QObject::connect(button, &QToolButton::clicked, button, [this, button] { Click(button); });
        // Needed on a rebuild: a child added to a bar already on screen stays hidden until shown.
        button->show();
        x += ButtonSide;
        if (item.Count() == 0) continue;
        auto* drop = new QToolButton(bar);
        drop->setObjectName(QStringLiteral("dropdown"));
        drop->setAutoRaise(true);
        drop->setGeometry(x, 0, DropDownWidth, ButtonSide);
        drop->setIcon(QIcon(QPixmap::fromImage(DropDownGlyph())));
        drop->setIconSize(QSize(8, 8));
        // Owned by its button, yet listed as well so that the destructor can take the style back
        // from it.
        auto* popUp = new QMenu(drop);
        popUp->setStyle(m_style.get());
        m_ownedMenus.push_back(popUp);
        FillMenu(*popUp, item);
        // Under the item's pair of buttons.
        QObject::connect(drop, &QToolButton::clicked, drop, [drop, popUp, bar] {
            popUp->popup(bar->mapToGlobal(QPoint(drop->x() - ButtonSide, drop->y() + drop->height())));
        });
        drop->show();
        x += DropDownWidth;
    }
    // A tool bar's layout would squeeze a panel of placed buttons to nothing.
    bar->setFixedSize(x, ButtonSide);
    bar->show();
}

}  // namespace kartolo
