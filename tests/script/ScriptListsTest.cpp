/*
 * Exercises the in-memory lists behind a map's scripts: menus with nested items, functions and
 * forms. Adding by name answers the new index, or -1 when the name is refused; inserting a menu
 * item answers the item, or null for a position outside the list. Deleting closes the gap, so
 * later indexes move down.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Cp1251.h"
#include "script/MapScriptData.h"

namespace kartolo {
namespace {

// The cases share one list and run in order, so the expected indexes count the earlier successes:
// three names get in as 0, 1 and 2. The default name "New menu" holds a space, so Add would refuse
// it.
TEST(MapMenus, AddTakesOnlyValidUntakenNames)
{
    struct Case {
        std::string name;
        int result;
    };
    TMapMenus menus;
    const Case cases[] = {
        {"Main_menu2", 0},
        {"_", 1},
        {"main_menu2", 2},  // letter case makes another name
        {"Main_menu2", -1},
        {"", -1},
        {"Two words", -1},
        {"New menu", -1},
        {"Menu-1", -1},
        {Cp1251::FromUtf8("Меню"), -1},
        {std::string("A\0B", 3), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(menus.Add(c.name), c.result) << c.name;
    EXPECT_EQ(menus.Count(), 3);
    EXPECT_EQ(menus.Find("main_menu2"), menus.Item(2));
    EXPECT_EQ(menus.Find("absent"), nullptr);
    EXPECT_EQ(TMapMenu().Name(), "New menu");
}

TEST(MapMenus, InsertPlacesItemsOnlyWithinTheList)
{
    TMapMenu menu;
    EXPECT_EQ(menu.Insert(1, "x", "X", "", ""), nullptr);
    EXPECT_EQ(menu.Insert(-1, "x", "X", "", ""), nullptr);
    TMapMenuItem* last = menu.Insert(0, "last", "Last", "", "");
    TMapMenuItem* first = menu.Insert(0, "first", "First", "", "");
    ASSERT_EQ(menu.Count(), 2);
    EXPECT_EQ(menu.Item(0), first);
    EXPECT_EQ(menu.Item(1), last);

    // Inserting at Count() appends, and on an empty list that is position 0.
    TMapMenuItem* child = first->Insert(first->Count(), "name", "caption", "Ctrl+K", "function");
    ASSERT_EQ(first->Count(), 1);
    EXPECT_EQ(first->Item(0), child);
    EXPECT_EQ(child->Name(), "name");
    EXPECT_EQ(child->Caption(), "caption");
    EXPECT_EQ(child->ShortCut(), "Ctrl+K");
    EXPECT_EQ(child->Function(), "function");
    EXPECT_EQ(first->Insert(3, "", "", "", ""), nullptr);
    EXPECT_EQ(first->Count(), 1);
}

TEST(MapMenus, DeleteReleasesOnlyTheListsReference)
{
    TMapMenu menu;
    menu.Insert(0, "a", "", "", "");
    // The list holds one reference and this one makes two, so the item and its child outlive
    // Delete(0).
    Ref<TMapMenuItem> held(menu.Item(0));
    held->Insert(0, "child", "", "", "");
    ASSERT_EQ(held->RefCount(), 2);

    menu.Delete(1);
    menu.Delete(-1);
    EXPECT_EQ(menu.Count(), 1);
    menu.Delete(0);
    EXPECT_EQ(menu.Count(), 0);
    EXPECT_EQ(held->RefCount(), 1);
    EXPECT_EQ(held->Item(0)->Name(), "child");
}

TEST(MapFunctions, NamesAreUniqueAndExact)
{
    TMapFunctions functions;
    EXPECT_EQ(functions.Add("Run"), 0);
    EXPECT_EQ(functions.Add("run"), 1);
    EXPECT_EQ(functions.Add("Run"), -1);
    // Unlike a menu, a function may have an empty name, but only once.
    EXPECT_EQ(functions.Add(""), 2);
    EXPECT_EQ(functions.Add(""), -1);
    EXPECT_EQ(functions.IndexOf("run"), 1);
    EXPECT_EQ(functions.IndexOf("RUN"), -1);
    EXPECT_EQ(functions.Item(3), nullptr);

    functions.Delete(5);
    // Removing index 0 leaves "run" and "" at 0 and 1, so the freed name "Run" comes back as 2.
    functions.Delete(0);
    EXPECT_EQ(functions.Count(), 2);
    EXPECT_EQ(functions.IndexOf("run"), 0);
    EXPECT_EQ(functions.Add("Run"), 2);
}

TEST(MapForms, AddKeepsNamesUniqueAndGivesTheDefaults)
{
    TMapForms forms;
    EXPECT_EQ(forms.Add("Info", MapFormHtml), 0);
    EXPECT_EQ(forms.Add("Info", MapFormText), -1);
    EXPECT_EQ(forms.Add("info", MapFormText), 1);
    ASSERT_EQ(forms.Count(), 2);

    const TMapForm* info = forms.Find("Info");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Type(), MapFormHtml);
    EXPECT_EQ(info->Caption(), "");
    EXPECT_EQ(info->Code(), "");
    EXPECT_EQ(info->Left(), 0);
    EXPECT_EQ(info->Top(), 0);
    EXPECT_EQ(info->Width(), 100);
    EXPECT_EQ(info->Height(), 100);

    forms.Delete(0);
    EXPECT_EQ(forms.IndexOf("info"), 0);
    EXPECT_EQ(forms.Find("Info"), nullptr);
}

}  // namespace
}  // namespace kartolo
