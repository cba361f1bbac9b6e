/*
 * Checks script menus in two ways: how TMapMenuBuilder turns them into menu bars, pop-ups and tool
 * bars, and how the results look, pixel by pixel. In the MapMenus fixture the builder is the host
 * of a menu list, so a script call such as SetMainMenu fills whatever target widget the test has
 * set, and a triggered entry comes back through the click handler. The drawing tests render into
 * 32-bit images and search them for ink, meaning pixels that differ from a known background.
 * Captions are compared with a reference drawn in the same unsmoothed font.
 */
#include <gtest/gtest.h>

#include <set>

#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest/QTest>

#include "base/Cp1251.h"
#include "formlang/MapMenuBuilder.h"
#include "formlang/MapMenuBuilderStyle.h"
#include "script/DispatchHost.h"
#include "script/MapMenus.h"

namespace kartolo::test {
namespace {

// ---- The drawing, pixel by pixel ----------------------------------------

constexpr QRgb StripRgb = 0xFFE0E0FF;      // 0xFFE0E0 as the map writes it
// The map writes blue, green, red and QRgb holds alpha, red, green, blue. So 0xFF7070 turns into
// 0xFF7070FF: red 70, green 70, blue FF.
constexpr QRgb SelectedRgb = 0xFF7070FF;   // 0xFF7070
constexpr QRgb PenRgb = 0xFF0000FF;        // 0xFF0000
constexpr QRgb DisabledRgb = 0xFF9F9F9F;
constexpr QRgb WhiteRgb = 0xFFFFFFFF;
constexpr QRgb BlackRgb = 0xFF000000;

// Captions without smoothing, so every pixel of a letter has the text's colour.
QFont PlainFont()
{
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Where a picture differs from its background colour inside `area`.
QRect InkBox(const QImage& image, const QRect& area, QRgb background)
{
    // Starts as a null rectangle, which a union with one pixel replaces by that pixel. An area
    // without ink thus returns an empty rectangle. right() and bottom() are the last pixels
    // inside, hence the <= in the loops, and the area must lie within the image.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
    return box;
}

// Complements InkBox, which tells where ink is but not its colour. Comparing the set with a single
// colour proves that no other shade was used.
std::set<QRgb> InkColours(const QImage& image, const QRect& area, QRgb background)
{
    std::set<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != background) colours.insert(image.pixel(x, y));
    return colours;
}

// The ink of a caption drawn with its top-left corner at (0, 0).
QRect ReferenceInk(const QString& text, const QFont& font, int height)
{
    // The picture is 300 pixels wide, and a longer caption would be cut off. The text is drawn as
    // given, without treating "&" as a mark, so callers pass the caption as it should appear.
    QImage image(300, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 300, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    // Ends the painting before the pixels are read.
    painter.end();
    return InkBox(image, image.rect(), WhiteRgb);
}

// Does nothing unless the environment variable names a folder, so a normal run leaves no files
// behind. The folder has to exist already.
void SavePicture(const QImage& image, const char* name)
{
    if (const QByteArray dir = qgetenv("KARTOLO_PICTURES"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// The fixed format makes the alpha byte 0xFF throughout, so pixels can be compared directly with
// the colour constants.
QImage Grab(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The colour has red in its low byte: 0x0000FF makes a red glyph.
TMapGlyph SolidGlyph(uint32_t bgr)
{
    TMapGlyph glyph{};
    glyph.fill(bgr);
    return glyph;
}

// A menu list with the builder as its host, reached the way a script does.
class MapMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host must be set before the menus are used through it. It is a raw pointer to a
        // member, so TearDown clears it again while the builder still exists.
        m_menus->SetHost(&m_builder);
        m_builder.SetClickHandler([this](TMapMenuItem& item) { Clicked.push_back(Cp1251::ToUtf8(item.Function())); });
        m_window.setAttribute(Qt::WA_DontShowOnScreen);
        m_window.resize(400, 200);
        // "Сервис": Stops, Count, and a submenu More with two children.
        Call(Menus(), u"Add", {Variant::String(u"Service")});
        IDispatch* menu = MenuNamed(u"Service");
        // Insert takes index, name, caption, shortcut and function in that order. The shortcut is
        // left empty for the fixture's items.
        auto insert = [](IDispatch* owner, int index, const char16_t* name, const char16_t* caption, const char16_t* function) {
            Call(owner, u"Insert", {Variant::Int32(index), Variant::String(name), Variant::String(caption),
                                    Variant::String(u""), Variant::String(function)});
        };
        insert(menu, 0, u"Stops", u"Показать остановки", u"ShowStops");
        insert(menu, 1, u"Count", u"&Сосчитать", u"CountBuildings");
        insert(menu, 2, u"More", u"Ещё", u"");
        // An item takes Insert just as a menu does, which is how submenus arise. More has no
        // function text of its own.
        IDispatch* more = Get(menu, u"Items", {Variant::String(u"More")}).DispatchValue();
        insert(more, 0, u"A", u"Первый", u"First");
        insert(more, 1, u"B", u"Второй", u"Second");
    }
    void TearDown() override { m_menus->SetHost(nullptr); }

    IDispatch* Menus() { return m_menus.Get(); }
    // For names the list holds only; for others Get brings back no object to take.
    IDispatch* MenuNamed(const char16_t* name) { return Get(Menus(), u"Menu", {Variant::String(name)}).DispatchValue(); }

    QWidget m_window;
    TMapMenuBuilder m_builder;
    Ref<TMapMenus> m_menus = MakeRef<TMapMenus>();
    std::vector<std::string> Clicked;
};

TEST_F(MapMenus, MenusAndItemsThroughTheirMembers)
{
    EXPECT_EQ(Call(Menus(), u"Add", {Variant::String(u"Tools_2")}), Variant::Int32(1));
    // Refused in turn: a name already taken, one with a blank, an empty one and one with letters
    // outside the Latin alphabet.
    for (const char16_t* bad : {u"Tools_2", u"a b", u"", u"Меню"})
        EXPECT_EQ(Call(Menus(), u"Add", {Variant::String(bad)}), Variant::Int32(-1));
    EXPECT_EQ(Invoke(Menus(), u"Add", DISPATCH_METHOD, {Variant::Int32(1)}).Status, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Get(Menus(), u"Count"), Variant::Int32(2));
    // The two kinds of miss differ: an index out of range sets the result to Null, an unknown name
    // leaves the result untouched, so the marker is still there.
    EXPECT_EQ(Get(Menus(), u"Menu", {Variant::Int32(5)}), Variant::Null());
    EXPECT_EQ(Get(Menus(), u"Menu", {Variant::String(u"service")}), ResultMarker()) << "nothing returned for a name not there";

    IDispatch* menu = MenuNamed(u"Service");
    EXPECT_EQ(Get(menu, u"Count"), Variant::Int32(3));
    IDispatch* more = Get(menu, u"Items", {Variant::Int32(2)}).DispatchValue();
    // Insert at the child count appends; the caption is the third argument, the name the second.
    Call(more, u"Insert", {Variant::Int32(2), Variant::String(u"C"), Variant::String(u"Третий"), Variant::String(u"Ctrl+T"),
                           Variant::String(u"Third")});
    Call(more, u"Insert", {Variant::Int32(9), Variant::String(u"X"), Variant::String(u"x"), Variant::String(u""), Variant::String(u"")});
    // Index 9 lies past the end, and that Insert is dropped without an error. The count of three
    // comes from A, B and the appended C.
    EXPECT_EQ(Get(more, u"Count"), Variant::Int32(3));
    IDispatch* third = Get(more, u"Items", {Variant::Int32(2)}).DispatchValue();
    EXPECT_EQ(Get(third, u"Caption"), Variant::String(u"Третий"));
    EXPECT_EQ(Get(third, u"Name"), Variant::String(u"C"));
    EXPECT_EQ(Get(third, u"ShortCut"), Variant::String(u"Ctrl+T"));
    EXPECT_EQ(Invoke(more, u"Insert", DISPATCH_METHOD, {Variant::Int32(0), Variant::String(u"n"), Variant::Int32(1),
                                                         Variant::String(u""), Variant::String(u"")}).Status,
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Put(third, u"Function", Variant::Int32(1)).Status, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Put(third, u"Function", Variant::String(u"Run")).Result, Variant::Null()) << "a write returns nothing";
    EXPECT_EQ(Get(third, u"Function"), Variant::String(u"Run"));
    Call(more, u"Delete", {Variant::Int32(0)});
    // Three less the deleted one. The Insert refused for its numeric caption therefore left no
    // half-made item behind.
    EXPECT_EQ(Get(more, u"Count"), Variant::Int32(2));
}

TEST_F(MapMenus, BuildsIntoTheMainMenuAndRunsTheClickHandler)
{
    EXPECT_EQ(Call(Menus(), u"SetMainMenu", {Variant::String(u"Service")}), Variant::Bool(true)) << "no target: still true";
    QMenuBar bar(&m_window);
    m_builder.SetMainMenuTarget(&bar);
    EXPECT_EQ(Call(Menus(), u"SetMainMenu", {Variant::String(u"Nothing")}), Variant::Bool(false));
    // An unknown name returns false and puts nothing into the bar.
    EXPECT_TRUE(bar.actions().isEmpty());
    EXPECT_EQ(Call(Menus(), u"SetMainMenu", {Variant::String(u"Service")}), Variant::Bool(true));
    ASSERT_EQ(bar.actions().size(), 3);
    EXPECT_EQ(bar.actions()[0]->text(), "Показать остановки");
    EXPECT_EQ(bar.actions()[1]->text(), "&Сосчитать");
    ASSERT_NE(bar.actions()[2]->menu(), nullptr);
    EXPECT_EQ(bar.actions()[2]->menu()->actions().size(), 2);
    bar.actions()[0]->trigger();
    bar.actions()[2]->menu()->actions()[1]->trigger();
    // Clicks are recorded by function text, not by name or caption: "Second" belongs to item B of
    // the submenu.
    EXPECT_EQ(Clicked, (std::vector<std::string>{"ShowStops", "Second"}));

    // A script deleting an item leaves the entry with its item, not with nothing.
    Call(MenuNamed(u"Service"), u"Delete", {Variant::Int32(0)});
    // The entry on the bar keeps its item alive by itself, so a click after the script's Delete
    // still finds a function to run. The bar is not rebuilt by Delete.
    ASSERT_NE(TMapMenuBuilder::ItemOf(bar.actions()[0]), nullptr);
    bar.actions()[0]->trigger();
    EXPECT_EQ(Clicked.back(), "ShowStops");

    // A single entry as the target gets the items below it.
    QMenu holder;
    QAction* entry = holder.addAction("Карта");
    m_builder.SetMainMenuTarget(entry);
    Call(Menus(), u"SetMainMenu", {Variant::String(u"Service")});
    ASSERT_NE(entry->menu(), nullptr);
    // Stops was deleted above, which leaves Count and More.
    EXPECT_EQ(entry->menu()->actions().size(), 2);
}

TEST_F(MapMenus, PopUpAtAPointOrAtTheCursor)
{
    QMenu popUp;
    EXPECT_EQ(Call(Menus(), u"PopUp", {Variant::Int32(10), Variant::Int32(20)}), Variant::Null()) << "no target: nothing";
    m_builder.SetPopUpTarget(&popUp);
    EXPECT_EQ(Call(Menus(), u"SetPopUpMenu", {Variant::String(u"Service")}), Variant::Bool(true));
    EXPECT_EQ(popUp.actions().size(), 3);
    Call(Menus(), u"PopUp", {Variant::Int32(100), Variant::Int32(120)});
    EXPECT_TRUE(popUp.isVisible());
    EXPECT_EQ(popUp.pos(), QPoint(100, 120));
    popUp.hide();
    QCursor::setPos(60, 70);
    if (QCursor::pos() != QPoint(60, 70)) GTEST_SKIP() << "this platform does not move the cursor";
    // The x of 10 is ignored too, because a y of 0 switches both coordinates to the cursor. A
    // script can therefore not ask for a point on the screen's top row.
    Call(Menus(), u"PopUp", {Variant::Int32(10), Variant::Int32(0)});
    EXPECT_EQ(popUp.pos(), QPoint(60, 70)) << "y = 0 means the cursor";
    popUp.hide();
}

TEST_F(MapMenus, PopUpEntriesAreOwnerDrawn)
{
    QMenu popUp;
    m_builder.SetPopUpTarget(&popUp);
    Call(Menus(), u"SetPopUpMenu", {Variant::String(u"Service")});
    popUp.popup(QPoint(0, 0));
    const QImage image = popUp.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect first = popUp.actionGeometry(popUp.actions()[0]);
    // Five pixels in from the left is inside the strip and, as this item has no glyph, shows its
    // plain colour. The second probe sits in the top right corner, clear of the caption.
    EXPECT_EQ(image.pixelColor(first.left() + 5, first.center().y()), QColor(0xE0, 0xE0, 0xFF)) << "the 20-pixel strip";
    EXPECT_EQ(image.pixelColor(first.right() - 2, first.top() + 2), QColor(Qt::white));
    popUp.hide();
}

TEST_F(MapMenus, SubmenuEntriesShowTheirArrow)
{
    QMenu popUp;
    m_builder.SetPopUpTarget(&popUp);
    Call(Menus(), u"SetPopUpMenu", {Variant::String(u"Service")});
    popUp.popup(QPoint(0, 0));
    const QImage image = popUp.grab().toImage().convertToFormat(QImage::Format_RGB32);
    popUp.hide();
    auto arrowInk = [&](int entry) {
        const QRect r = popUp.actionGeometry(popUp.actions()[entry]);
        // Covers the last 16 columns of the entry, since right() is itself the last one. Any pixel
        // there that is not white counts as the arrow, so the entries asked about must not be
        // selected.
        const QRect arrow(r.right() - 15, r.top(), 16, r.height());
        return !InkBox(image, arrow, 0xFFFFFFFF).isEmpty();
    };
    EXPECT_FALSE(arrowInk(0));
    EXPECT_TRUE(arrowInk(2)) << "Ещё has children";
}

TEST_F(MapMenus, ToolBarsOfFlatButtons)
{
    // Without a host widget both calls answer false. The count of 1 further down shows that the
    // unknown name made no bar either.
    EXPECT_EQ(Call(Menus(), u"SetToolBar", {Variant::String(u"Service"), Variant::Int32(-1)}), Variant::Bool(false));
    EXPECT_EQ(Call(Menus(), u"ClearToolBar"), Variant::Bool(false));
    m_builder.SetToolBarHost(&m_window);
    EXPECT_EQ(Call(Menus(), u"SetToolBar", {Variant::String(u"None"), Variant::Int32(-1)}), Variant::Bool(false));
    EXPECT_EQ(Call(Menus(), u"SetToolBar", {Variant::String(u"Service"), Variant::Int32(-1)}), Variant::Bool(true));
    ASSERT_EQ(m_builder.ToolBarCount(), 1);
    QWidget* bar = m_builder.ToolBar(0);
    const auto buttons = bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    // Three items make four buttons, as the item with children gets a second, narrow one. The
    // widths add up to 22 + 22 + 22 + 10 = 76.
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_EQ(buttons[0]->geometry(), QRect(0, 0, 22, 22));
    EXPECT_EQ(buttons[1]->geometry(), QRect(22, 0, 22, 22));
    EXPECT_EQ(buttons[2]->geometry(), QRect(44, 0, 22, 22));
    EXPECT_EQ(buttons[3]->geometry(), QRect(66, 0, 10, 22)) << "the drop-down of the item with children";
    EXPECT_TRUE(buttons[0]->autoRaise());
    EXPECT_EQ(buttons[1]->toolTip(), "&Сосчитать");
    EXPECT_EQ(bar->size(), QSize(76, 22));
    buttons[1]->click();
    EXPECT_EQ(Clicked, std::vector<std::string>{"CountBuildings"});

    // The drop-down's menu opens under the pair of buttons.
    m_window.show();
    buttons[3]->click();
    auto* popUp = buttons[3]->findChild<QMenu*>();
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(popUp->isVisible());
    // The menu lines up with the left edge of the item's main button at x = 44, not with the
    // drop-down at 66, and starts at the bar's lower edge.
    EXPECT_EQ(popUp->pos(), bar->mapToGlobal(QPoint(44, 22)));
    popUp->hide();

    // With a host the answer is Null where it was false before, and no button is removed.
    EXPECT_EQ(Call(Menus(), u"ClearToolBar"), Variant::Null());
    EXPECT_EQ(bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly).size(), 4) << "the buttons stay";
    Call(MenuNamed(u"Service"), u"Delete", {Variant::Int32(2)});
    // The index of an existing bar empties and fills it again, so button pointers from the first
    // fill are dead from here on. Without More there is no drop-down, which leaves two buttons.
    EXPECT_EQ(Call(Menus(), u"SetToolBar", {Variant::String(u"Service"), Variant::Int32(0)}), Variant::Bool(true));
    EXPECT_EQ(m_builder.ToolBarCount(), 1) << "index 0 refills the bar";
    EXPECT_EQ(bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
    Call(Menus(), u"SetToolBar", {Variant::String(u"Service"), Variant::Int32(7)});
    // Index 7 names no bar, so a new one is added, as with -1.
    EXPECT_EQ(m_builder.ToolBarCount(), 2);
}

TEST(MapMenuGlyphs, TheDropDownTriangle)
{
    const QImage glyph = DropDownGlyph();
    ASSERT_EQ(glyph.size(), QSize(8, 8));
    auto black = [&](int x, int y) { return glyph.pixelColor(x, y) == QColor(Qt::black); };
    for (int x = 0; x < 8; ++x) {
        // The triangle occupies rows 3 to 6 and shrinks by one column at either end per row: row 3
        // covers columns 0 to 6, row 6 just column 3.
        EXPECT_EQ(black(x, 3), x <= 6) << x;
        EXPECT_EQ(black(x, 6), x == 3) << x;
        EXPECT_FALSE(black(x, 2));
        EXPECT_FALSE(black(x, 7));
    }
    TMapMenuItem item;
    TMapGlyph pixels{};
    // Glyph pixels are stored column by column, so the index is x * 16 + y, here 3 * 16 + 5 = 53.
    // The check of (5, 3) below would catch swapped axes.
    pixels[size_t(3 * 16 + 5)] = 0x0000FF;  // column 3, row 5
    item.SetGlyph(pixels);
    EXPECT_EQ(GlyphImage(item).pixelColor(3, 5), QColor(255, 0, 0));
    EXPECT_EQ(GlyphImage(item).pixelColor(5, 3), QColor(0, 0, 0));
}

TEST(MapMenuDrawing, PopUpEntries)
{
    auto menus = MakeRef<TMapMenus>();
    TMapMenu& menu = *menus->Item(menus->Add("Look"));
    // A caption of "-" makes a separator. The six entries stand for glyph, separator, selected,
    // disabled, ticked and radio, and the entry numbers used below follow this order.
    const char* captions[] = {"&Первый", "-", "Второй", "Третий", "Четвёртый", "Пятый"};
    for (const char* caption : captions) menu.Insert(menu.Count(), "", Cp1251::FromUtf8(caption), "", "");
    menu.Item(0)->SetGlyph(SolidGlyph(0x00C000));
    TMapMenuBuilder builder;
    QMenu popUp;
    popUp.setFont(PlainFont());
    builder.SetPopUpTarget(&popUp);
    builder.BuildPopUpMenu(menu);
    const QList<QAction*> entries = popUp.actions();
    ASSERT_EQ(entries.size(), 6);
    entries[3]->setEnabled(false);
    entries[4]->setCheckable(true);
    entries[4]->setChecked(true);
    // Membership in an exclusive group is what makes Qt ask for a radio mark; the checkable entry
    // outside a group gets a tick.
    QActionGroup radio(&popUp);
    radio.addAction(entries[5]);
    entries[5]->setCheckable(true);
    entries[5]->setChecked(true);
    popUp.popup(QPoint(0, 0));
    // Selects an entry without the mouse. It comes after popup() so that the open menu is grabbed
    // with the selection in place.
    popUp.setActiveAction(entries[2]);
    const QImage image = Grab(popUp);
    SavePicture(image, "map-popup-menu");
    popUp.hide();

    // Each entry's pixel at (x, y) from its top-left corner; negative x from the right.
    auto at = [&](int entry, int x, int y) {
        const QRect r = popUp.actionGeometry(entries[entry]);
        return image.pixel(x >= 0 ? r.left() + x : r.left() + r.width() + x, r.top() + y);
    };
    const QRect glyphRect = popUp.actionGeometry(entries[0]);
    const int h = glyphRect.height(), w = glyphRect.width();
    // The glyph is 16 pixels high and is probed down to row 15, which a lower entry would not
    // contain.
    ASSERT_GE(h, 16);
    // The glyph at the corner, on the 20-pixel strip; white beyond it.
    EXPECT_EQ(at(0, 0, 0), 0xFF00C000u);
    EXPECT_EQ(at(0, 15, 15), 0xFF00C000u);
    EXPECT_EQ(at(0, 16, 0), StripRgb);
    EXPECT_EQ(at(0, 19, h - 1), StripRgb);
    EXPECT_EQ(at(0, 20, h - 1), WhiteRgb);
    EXPECT_EQ(at(0, -1, 0), WhiteRgb);
    // The separator: a black line one pixel below its top, from x = 28 to 5 short of the right.
    const QRect separator = popUp.actionGeometry(entries[1]);
    ASSERT_GE(separator.height(), 3);
    for (int x = 20; x < separator.width(); ++x) {
        // For a separator 100 pixels wide the line covers x = 28 to 94. The rows above and below
        // it must stay white, so it is exactly one pixel thick.
        const bool line = x >= 28 && x < separator.width() - 5;
        EXPECT_EQ(at(1, x, 1), line ? BlackRgb : WhiteRgb) << x;
        EXPECT_EQ(at(1, x, 0), WhiteRgb) << x;
        EXPECT_EQ(at(1, x, 2), WhiteRgb) << x;
    }
    EXPECT_EQ(at(1, 0, 1), StripRgb);
    // The selected entry is filled with 0xFF7070 to its edges, with no frame; the strip stays.
    for (QPoint p : {QPoint(20, 0), QPoint(-1, 0), QPoint(-1, h - 1), QPoint(20, h - 1)})
        EXPECT_EQ(at(2, p.x(), p.y()), SelectedRgb) << p.x() << "," << p.y();
    EXPECT_EQ(at(2, 0, 0), StripRgb);

    // Captions from x = 28 and the entry's top, without their "&"; black, or grey when disabled.
    struct TCaption {
        int Entry;
        const char* Shown;
        QRgb Background, Ink;
    };
    for (const TCaption& c : {TCaption{0, "Первый", WhiteRgb, BlackRgb}, TCaption{2, "Второй", SelectedRgb, BlackRgb},
                              TCaption{3, "Третий", WhiteRgb, DisabledRgb}}) {
        const QRect r = popUp.actionGeometry(entries[c.Entry]);
        // Leaves out the strip, whose colour would otherwise count as ink.
        const QRect text(r.left() + 20, r.top(), r.width() - 20, r.height());
        const QRect reference = ReferenceInk(QString::fromUtf8(c.Shown), PlainFont(), r.height());
        // The reference was drawn at (0, 0), so moving it by 28 and the entry's top gives the
        // expected place. Equal boxes prove position and size together, and show that the caption
        // is not centred vertically.
        EXPECT_EQ(InkBox(image, text, c.Background), reference.translated(r.left() + 28, r.top())) << c.Shown;
        EXPECT_EQ(InkColours(image, text, c.Background), std::set<QRgb>{c.Ink}) << c.Shown;
    }

    // The tick runs (4, 7) – (6, 13) – (10, 2); the radio dot fills (3, 3) – (12, 12).
    auto blackNear = [&](int entry, int x, int y) {
        // Allows one pixel of play, since a slanted line may be rounded either way. Keep x at 1 or
        // more: at() counts negative values from the right edge.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (at(entry, x + dx, y + dy) == BlackRgb) return true;
        return false;
    };
    // Points along both strokes: (5, 10) is halfway down the short one, (8, 7) about halfway up
    // the long one. The next check takes points beside the strokes, which must still show the
    // strip.
    for (QPoint p : {QPoint(4, 7), QPoint(5, 10), QPoint(6, 12), QPoint(8, 7), QPoint(10, 3)})
        EXPECT_TRUE(blackNear(4, p.x(), p.y())) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(1, 1), QPoint(10, 12), QPoint(2, 13), QPoint(15, 7)}) EXPECT_EQ(at(4, p.x(), p.y()), StripRgb);
    for (QPoint p : {QPoint(5, 5), QPoint(7, 7), QPoint(10, 10), QPoint(7, 4), QPoint(4, 7)})
        EXPECT_EQ(at(5, p.x(), p.y()), BlackRgb) << p.x() << "," << p.y();
    // (3, 3) is the corner of the dot's bounding square. It has to keep the strip's colour, which
    // tells a disc from a filled square.
    for (QPoint p : {QPoint(1, 1), QPoint(15, 7), QPoint(7, 15), QPoint(3, 3)}) EXPECT_EQ(at(5, p.x(), p.y()), StripRgb);

    // Measuring adds 30 pixels to the platform's width.
    QMenu plain;
    plain.setFont(PlainFont());
    // Rebuilds the menu without the builder, with the same font, texts, separator and icon, so
    // that the two widths differ by nothing but the builder's own addition.
    for (const QAction* entry : entries) plain.addAction(entry->text())->setSeparator(entry->isSeparator());
    plain.actions()[0]->setIcon(entries[0]->icon());
    // The size hint covers the whole menu. Taking the frame and the margin off both sides leaves
    // the width of one entry, which is what w holds.
    EXPECT_EQ(w, plain.sizeHint().width() - 2 * plain.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &plain) -
                     2 * plain.style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, &plain) + 30);
}

TEST(MapMenuDrawing, BarEntriesPlainHotAndOpen)
{
    TMapMenuBuilderStyle style;
    QStyleOptionMenuItem option;
    option.rect = QRect(0, 0, 80, 20);
    option.font = PlainFont();
    option.palette = QApplication::palette();
    option.menuItemType = QStyleOptionMenuItem::Normal;
    // The first "&" marks a shortcut and vanishes, the doubled one shows as a single "&", as in
    // the reference text.
    option.text = QString::fromUtf8("&Вид && Да");
    const QRect reference = ReferenceInk(QString::fromUtf8("Вид & Да"), option.font, 20);
    const QRgb face = option.palette.color(QPalette::Button).rgb();
    struct TState {
        const char* Name;
        QStyle::State State;
        QRgb Background, Ink;
        bool Framed;
    };
    // The hot and the open state differ in the sunken flag alone: hot has a frame in the pen
    // colour and black text, open has no frame and its text in the pen colour.
    const TState states[] = {
        {"plain", QStyle::State_Enabled, face, option.palette.color(QPalette::ButtonText).rgb(), false},
        {"hot", QStyle::State_Enabled | QStyle::State_Selected, StripRgb, BlackRgb, true},
        {"open", QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_Sunken, StripRgb, PenRgb, false},
    };
    for (const TState& state : states) {
        option.state = state.State;
        QImage image(80, 20, QImage::Format_RGB32);
        // A colour that appears in no expectation, so a pixel the style leaves unpainted is caught
        // as wrong.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        style.drawControl(QStyle::CE_MenuBarItem, &option, &painter);
        painter.end();
        SavePicture(image, (std::string("map-bar-entry-") + state.Name).c_str());
        // The 80 × 20 entry without its outermost pixels, so a frame is not taken for ink of the
        // caption.
        const QRect inner(1, 1, 78, 18);
        for (QPoint corner : {QPoint(0, 0), QPoint(79, 0), QPoint(0, 19), QPoint(79, 19)})
            EXPECT_EQ(image.pixel(corner), state.Framed ? PenRgb : state.Background) << state.Name;
        EXPECT_EQ(image.pixel(1, 1), state.Background) << state.Name;
        // The caption starts at (5, 1) in all three states; it must not shift when the entry turns
        // hot or opens.
        EXPECT_EQ(InkBox(image, inner, state.Background), reference.translated(5, 1)) << state.Name;
        EXPECT_EQ(InkColours(image, inner, state.Background), std::set<QRgb>{state.Ink}) << state.Name;
    }
}

TEST(MapMenuDrawing, CaptionsLoseTheirAmpersands)
{
    // Read from the left, a pair yields one "&" and a single one is dropped. In "&&&x" the first
    // two give "&" and the third goes, which leaves "&x". One at the very end goes as well.
    const std::pair<const char*, const char*> cases[] = {
        {"&Файл", "Файл"}, {"A&&B", "A&B"}, {"&&&x", "&x"}, {"end&", "end"}, {"no marks", "no marks"}};
    for (const auto& [caption, shown] : cases)
        EXPECT_EQ(MapMenuCaption(QString::fromUtf8(caption)).toStdString(), shown) << caption;
}

TEST(MapMenuDrawing, ToolBarButtonsShowTheirGlyphs)
{
    auto menus = MakeRef<TMapMenus>();
    TMapMenu& menu = *menus->Item(menus->Add("Bar"));
    TMapMenuItem& item = *menu.Insert(0, "", "Glyph", "", "Run");
    item.SetGlyph(SolidGlyph(0x0000FF));
    // The child is there to make the builder add the drop-down button, the second one grabbed
    // below.
    item.Insert(0, "", "Child", "", "Child");
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    TMapMenuBuilder builder;
    builder.SetToolBarHost(&host);
    builder.BuildToolBar(menu, -1);
    const auto buttons = builder.ToolBar(0)->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(buttons.size(), 2);
    host.show();
    const QImage glyph = Grab(*buttons[0]);
    const QImage drop = Grab(*buttons[1]);
    SavePicture(glyph, "map-toolbar-glyph");
    SavePicture(drop, "map-toolbar-dropdown");
    ASSERT_EQ(glyph.size(), QSize(22, 22));
    ASSERT_EQ(drop.size(), QSize(10, 22));
    // The 16 × 16 glyph in the middle of its 22 × 22 button.
    EXPECT_EQ(InkBox(glyph, glyph.rect(), glyph.pixel(0, 0)), QRect(3, 3, 16, 16));
    // Red again after the change of byte order: 0x0000FF in the glyph is 0xFFFF0000 as QRgb.
    EXPECT_EQ(glyph.pixel(3, 3), 0xFFFF0000u);
    // The 8 × 8 triangle in the middle of the 10 × 22 drop-down: rows of 7, 5, 3 and 1 pixels.
    const QRgb face = drop.pixel(0, 0);
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 10; ++x) {
            // The glyph sits (10 - 8) / 2 = 1 column in and (22 - 8) / 2 = 7 rows down, so its
            // first filled row, 3, lands on row 10. There x runs from 1 to 7, and three rows lower
            // only x = 4 is left.
            const bool black = x >= 1 + row && x <= 7 - row;
            EXPECT_EQ(drop.pixel(x, 10 + row), black ? BlackRgb : face) << x << "," << row;
        }
    // Bounds the ink of the whole button, since the loop above looked at four rows only: a frame
    // or a second mark elsewhere would widen this box.
    EXPECT_EQ(InkBox(drop, drop.rect(), face), QRect(1, 10, 7, 4));
}

}  // namespace
}  // namespace kartolo::test
