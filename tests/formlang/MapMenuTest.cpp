#include <gtest/gtest.h>

#include <QCursor>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest/QTest>

#include "base/Cp1251.h"
#include "formlang/MapMenuBuilder.h"
#include "script/DispatchHost.h"
#include "script/MapMenus.h"

namespace kartolo::test {
namespace {

// A menu list with the builder as its host, reached the way a script does.
class MapMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_menus->SetHost(&m_builder);
        m_builder.SetClickHandler([this](TMapMenuItem& item) { Clicked.push_back(Cp1251::ToUtf8(item.Function())); });
        m_window.setAttribute(Qt::WA_DontShowOnScreen);
        m_window.resize(400, 200);
        // "Сервис": Stops, Count, and a submenu More with two children.
        Call(Menus(), u"Add", {Variant::String(u"Service")});
        IDispatch* menu = MenuNamed(u"Service");
        auto insert = [](IDispatch* owner, int index, const char16_t* name, const char16_t* caption, const char16_t* function) {
            Call(owner, u"Insert", {Variant::Int32(index), Variant::String(name), Variant::String(caption),
                                    Variant::String(u""), Variant::String(function)});
        };
        insert(menu, 0, u"Stops", u"Показать остановки", u"ShowStops");
        insert(menu, 1, u"Count", u"&Сосчитать", u"CountBuildings");
        insert(menu, 2, u"More", u"Ещё", u"");
        IDispatch* more = Get(menu, u"Items", {Variant::String(u"More")}).DispatchValue();
        insert(more, 0, u"A", u"Первый", u"First");
        insert(more, 1, u"B", u"Второй", u"Second");
    }
    void TearDown() override { m_menus->SetHost(nullptr); }

    IDispatch* Menus() { return m_menus.Get(); }
    IDispatch* MenuNamed(const char16_t* name) { return Get(Menus(), u"Menu", {Variant::String(name)}).DispatchValue(); }

    QWidget m_window;
    TMapMenuBuilder m_builder;
    Ref<TMapMenus> m_menus = MakeRef<TMapMenus>();
    std::vector<std::string> Clicked;
};

TEST_F(MapMenus, MenusAndItemsThroughTheirMembers)
{
    EXPECT_EQ(Call(Menus(), u"Add", {Variant::String(u"Tools_2")}), Variant::Int32(1));
    for (const char16_t* bad : {u"Tools_2", u"a b", u"", u"Меню"})
        EXPECT_EQ(Call(Menus(), u"Add", {Variant::String(bad)}), Variant::Int32(-1));
    EXPECT_EQ(Invoke(Menus(), u"Add", DISPATCH_METHOD, {Variant::Int32(1)}).Status, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Get(Menus(), u"Count"), Variant::Int32(2));
    EXPECT_EQ(Get(Menus(), u"Menu", {Variant::Int32(5)}), Variant::Null());
    EXPECT_EQ(Get(Menus(), u"Menu", {Variant::String(u"service")}), ResultMarker()) << "nothing returned for a name not there";

    IDispatch* menu = MenuNamed(u"Service");
    EXPECT_EQ(Get(menu, u"Count"), Variant::Int32(3));
    IDispatch* more = Get(menu, u"Items", {Variant::Int32(2)}).DispatchValue();
    // Insert at the child count appends; the caption is the third argument, the name the second.
    Call(more, u"Insert", {Variant::Int32(2), Variant::String(u"C"), Variant::String(u"Третий"), Variant::String(u"Ctrl+T"),
                           Variant::String(u"Third")});
    Call(more, u"Insert", {Variant::Int32(9), Variant::String(u"X"), Variant::String(u"x"), Variant::String(u""), Variant::String(u"")});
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
    EXPECT_EQ(Get(more, u"Count"), Variant::Int32(2));
}

TEST_F(MapMenus, BuildsIntoTheMainMenuAndRunsTheClickHandler)
{
    EXPECT_EQ(Call(Menus(), u"SetMainMenu", {Variant::String(u"Service")}), Variant::Bool(true)) << "no target: still true";
    QMenuBar bar(&m_window);
    m_builder.SetMainMenuTarget(&bar);
    EXPECT_EQ(Call(Menus(), u"SetMainMenu", {Variant::String(u"Nothing")}), Variant::Bool(false));
    EXPECT_TRUE(bar.actions().isEmpty());
    EXPECT_EQ(Call(Menus(), u"SetMainMenu", {Variant::String(u"Service")}), Variant::Bool(true));
    ASSERT_EQ(bar.actions().size(), 3);
    EXPECT_EQ(bar.actions()[0]->text(), "Показать остановки");
    EXPECT_EQ(bar.actions()[1]->text(), "&Сосчитать");
    ASSERT_NE(bar.actions()[2]->menu(), nullptr);
    EXPECT_EQ(bar.actions()[2]->menu()->actions().size(), 2);
    bar.actions()[0]->trigger();
    bar.actions()[2]->menu()->actions()[1]->trigger();
    EXPECT_EQ(Clicked, (std::vector<std::string>{"ShowStops", "Second"}));

    // A script deleting an item leaves the entry with its item, not with nothing.
    Call(MenuNamed(u"Service"), u"Delete", {Variant::Int32(0)});
    ASSERT_NE(TMapMenuBuilder::ItemOf(bar.actions()[0]), nullptr);
    bar.actions()[0]->trigger();
    EXPECT_EQ(Clicked.back(), "ShowStops");

    // A single entry as the target gets the items below it.
    QMenu holder;
    QAction* entry = holder.addAction("Карта");
    m_builder.SetMainMenuTarget(entry);
    Call(Menus(), u"SetMainMenu", {Variant::String(u"Service")});
    ASSERT_NE(entry->menu(), nullptr);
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
    EXPECT_EQ(image.pixelColor(first.left() + 5, first.center().y()), QColor(0xE0, 0xE0, 0xFF)) << "the 20-pixel strip";
    EXPECT_EQ(image.pixelColor(first.right() - 2, first.top() + 2), QColor(Qt::white));
    popUp.hide();
}

TEST_F(MapMenus, ToolBarsOfFlatButtons)
{
    EXPECT_EQ(Call(Menus(), u"SetToolBar", {Variant::String(u"Service"), Variant::Int32(-1)}), Variant::Bool(false));
    EXPECT_EQ(Call(Menus(), u"ClearToolBar"), Variant::Bool(false));
    m_builder.SetToolBarHost(&m_window);
    EXPECT_EQ(Call(Menus(), u"SetToolBar", {Variant::String(u"None"), Variant::Int32(-1)}), Variant::Bool(false));
    EXPECT_EQ(Call(Menus(), u"SetToolBar", {Variant::String(u"Service"), Variant::Int32(-1)}), Variant::Bool(true));
    ASSERT_EQ(m_builder.ToolBarCount(), 1);
    QWidget* bar = m_builder.ToolBar(0);
    const auto buttons = bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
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
    EXPECT_EQ(popUp->pos(), bar->mapToGlobal(QPoint(44, 22)));
    popUp->hide();

    EXPECT_EQ(Call(Menus(), u"ClearToolBar"), Variant::Null());
    EXPECT_EQ(bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly).size(), 4) << "the buttons stay";
    Call(MenuNamed(u"Service"), u"Delete", {Variant::Int32(2)});
    EXPECT_EQ(Call(Menus(), u"SetToolBar", {Variant::String(u"Service"), Variant::Int32(0)}), Variant::Bool(true));
    EXPECT_EQ(m_builder.ToolBarCount(), 1) << "index 0 refills the bar";
    EXPECT_EQ(bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
    Call(Menus(), u"SetToolBar", {Variant::String(u"Service"), Variant::Int32(7)});
    EXPECT_EQ(m_builder.ToolBarCount(), 2);
}

TEST(MapMenuGlyphs, TheDropDownTriangle)
{
    const QImage glyph = DropDownGlyph();
    ASSERT_EQ(glyph.size(), QSize(8, 8));
    auto black = [&](int x, int y) { return glyph.pixelColor(x, y) == QColor(Qt::black); };
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(black(x, 3), x <= 6) << x;
        EXPECT_EQ(black(x, 6), x == 3) << x;
        EXPECT_FALSE(black(x, 2));
        EXPECT_FALSE(black(x, 7));
    }
    TMapMenuItem item;
    TMapGlyph pixels{};
    pixels[size_t(3 * 16 + 5)] = 0x0000FF;  // column 3, row 5
    item.SetGlyph(pixels);
    EXPECT_EQ(GlyphImage(item).pixelColor(3, 5), QColor(255, 0, 0));
    EXPECT_EQ(GlyphImage(item).pixelColor(5, 3), QColor(0, 0, 0));
}

}  // namespace
}  // namespace kartolo::test
