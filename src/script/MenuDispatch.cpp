// The member tables of the map menus, a menu and a menu item.
#include "base/Cp1251.h"
#include "script/DispatchTables.h"
#include "script/MapMenus.h"

namespace kartolo {
namespace {

// By index, null outside the list; by exact name, nothing when absent.
template <class Owner, class Item>
void ByIndexOrName(Owner& owner, TDispatchCall& call, Item* (Owner::*at)(int) const,
                   Item* (Owner::*named)(std::string_view) const)
{
    // Only a string counts as a name: the text "2" looks for an entry named 2, not for the entry
    // at index 2.
    if (call.Arg(0).vt() == VT_BSTR) {
        if (Item* found = (owner.*named)(Cp1251::FromUtf16(call.Arg(0).StringValue()))) call.ReturnObject(found);
        return;
    }
    int32_t index;
    // When Args gives false, nothing is looked up and no object is returned.
    if (call.Args(index)) call.ReturnObject((owner.*at)(index));
}

// Menus and items both derive from TMapMenuItemOwner, so this function and the two after it serve
// both tables.
void Items(TMapMenuItemOwner& owner, TDispatchCall& call)
{
    ByIndexOrName(owner, call, &TMapMenuItemOwner::Item, &TMapMenuItemOwner::Find);
}

// Index, then name, caption, short cut and function.
void Insert(TMapMenuItemOwner& owner, TDispatchCall& call)
{
    int32_t index;
    std::string name, caption, shortCut, function;
    // All five arguments are converted before the list is touched, so a bad one inserts nothing.
    if (!call.Args(index, name, caption, shortCut, function)) return;
    // The pointer to the new item is dropped: the script gets null whether or not the index
    // allowed an insertion.
    owner.Insert(index, std::move(name), std::move(caption), std::move(shortCut), std::move(function));
    call.ReturnNull();
}

void Delete(TMapMenuItemOwner& owner, TDispatchCall& call)
{
    Procedure<int32_t>(call, [&](int32_t index) { owner.Delete(index); });
}

// The getter and setter are template arguments, so each text property becomes a plain function
// that fits a table row. One function serves both directions, and IsWrite tells them apart.
template <const std::string& (TMapMenuItem::*Get)() const, void (TMapMenuItem::*Set)(std::string)>
void Text(TMapMenuItem& item, TDispatchCall& call)
{
    if (!call.IsWrite()) return call.ReturnText((item.*Get)());
    std::string text;
    // If the argument does not convert, the old text stays.
    if (!call.Args(text)) return;
    (item.*Set)(std::move(text));
    call.ReturnNull();
}

// Builds the named menu with `build`; false when no menu has the name.
template <class Build>
void BuildNamed(TMapMenus& menus, TDispatchCall& call, Build build)
{
    std::string name;
    if (!call.Args(name)) return;
    TMapMenu* menu = menus.Find(name);
    // The host matters only for building: when the menu exists but no host is set, nothing is
    // built and the script still gets true.
    if (menu && menus.Host()) build(*menus.Host(), *menu);
    call.ReturnBool(menu != nullptr);
}

// Stricter than BuildNamed: the answer is true only when the menu exists, a host is set and that
// host has a place for tool bars.
void SetToolBar(TMapMenus& menus, TDispatchCall& call)
{
    std::string name;
    int32_t bar;
    if (!call.Args(name, bar)) return;
    TMapMenu* menu = menus.Find(name);
    IMapMenuHost* host = menus.Host();
    // The order counts, as the host may be null and must be tested before it is asked.
    const bool built = menu && host && host->HasToolBarHost();
    if (built) host->BuildToolBar(*menu, bar);
    // True means that the host was told to build the bar; `bar` itself is passed on without a
    // check.
    call.ReturnBool(built);
}

}  // namespace

// The table is built on the first call and then shared by all objects of the class, so the
// handlers get their object as a parameter and keep no state. Each row gives the dispatch id, the
// script name, the permitted access and the handler.
const TDispatchClass& MapMenusDispatch()
{
    static const TDispatchTable<TMapMenus> table{
        UnknownResult::Null,
        {
            {1, "Count", Access::Read, IntRead<&TMapMenus::Count>},
            {2, "Menu", Access::IndexedRead, [](TMapMenus& menus, TDispatchCall& call) {
                 // TMapMenus is not a TMapMenuItemOwner, so it calls the lookup template directly
                 // with its own Item and Find.
                 ByIndexOrName(menus, call, &TMapMenus::Item, &TMapMenus::Find);
             }},
            {3, "Add", Access::Method(1), [](TMapMenus& menus, TDispatchCall& call) {
                 std::string name;
                 // A refused name is no error for the script: it gets -1 in place of an index.
                 if (call.Args(name)) call.ReturnInt(menus.Add(std::move(name)));
             }},
            {4, "Delete", Access::Method(1), IntMethod<&TMapMenus::Delete>},
            {5, "SetMainMenu", Access::Method(1), [](TMapMenus& menus, TDispatchCall& call) {
                 BuildNamed(menus, call, [](IMapMenuHost& host, TMapMenu& menu) { host.BuildMainMenu(menu); });
             }},
            {6, "SetPopUpMenu", Access::Method(1), [](TMapMenus& menus, TDispatchCall& call) {
                 BuildNamed(menus, call, [](IMapMenuHost& host, TMapMenu& menu) { host.BuildPopUpMenu(menu); });
             }},
            {7, "PopUp", Access::Method(2), [](TMapMenus& menus, TDispatchCall& call) {
                 // PopUp passes a position and no menu, so the host has to know the menu already;
                 // SetPopUpMenu is the member that hands one over.
                 Procedure<int32_t, int32_t>(call, [&](int32_t x, int32_t y) {
                     if (menus.Host()) menus.Host()->PopUp(x, y);
                 });
             }},
            {8, "SetToolBar", Access::Method(2), SetToolBar},
            // The bars stay as they are; the result says whether there is a host for them.
            {9, "ClearToolBar", Access::Method(0), [](TMapMenus& menus, TDispatchCall& call) {
                 // Null is the answer when there is such a host and false when there is not, so
                 // the two cases differ in type and not as true and false.
                 if (menus.Host() && menus.Host()->HasToolBarHost()) call.ReturnNull();
                 else call.ReturnBool(false);
             }},
        }};
    return table;
}

// Name can only be read, so a script cannot rename a menu to something that TMapMenus::Add would
// refuse.
const TDispatchClass& MapMenuDispatch()
{
    static const TDispatchTable<TMapMenu> table{
        UnknownResult::Null,
        {
            {1, "Count", Access::Read, [](TMapMenu& menu, TDispatchCall& call) { call.ReturnInt(menu.Count()); }},
            {2, "Items", Access::IndexedRead, [](TMapMenu& menu, TDispatchCall& call) { Items(menu, call); }},
            {3, "Name", Access::Read, TextRead<&TMapMenu::Name>},
            {4, "Insert", Access::Method(5), [](TMapMenu& menu, TDispatchCall& call) { Insert(menu, call); }},
            {5, "Delete", Access::Method(1), [](TMapMenu& menu, TDispatchCall& call) { Delete(menu, call); }},
        }};
    return table;
}

// Unlike a menu, an item can be renamed, and its name is not checked: two items may share one, and
// a lookup then finds the first. The ids differ from the menu table too: Insert is 8 here and 4
// there, so an id must not be carried from one to the other.
const TDispatchClass& MapMenuItemDispatch()
{
    static const TDispatchTable<TMapMenuItem> table{
        UnknownResult::Null,
        {
            {1, "Caption", Access::ReadWrite, Text<&TMapMenuItem::Caption, &TMapMenuItem::SetCaption>},
            {2, "Count", Access::Read, [](TMapMenuItem& item, TDispatchCall& call) { call.ReturnInt(item.Count()); }},
            {3, "Function", Access::ReadWrite, Text<&TMapMenuItem::Function, &TMapMenuItem::SetFunction>},
            {4, "Name", Access::ReadWrite, Text<&TMapMenuItem::Name, &TMapMenuItem::SetName>},
            {5, "ShortCut", Access::ReadWrite, Text<&TMapMenuItem::ShortCut, &TMapMenuItem::SetShortCut>},
            {6, "Items", Access::IndexedRead, [](TMapMenuItem& item, TDispatchCall& call) { Items(item, call); }},
            {7, "Delete", Access::Method(1), [](TMapMenuItem& item, TDispatchCall& call) { Delete(item, call); }},
            {8, "Insert", Access::Method(5), [](TMapMenuItem& item, TDispatchCall& call) { Insert(item, call); }},
        }};
    return table;
}

}  // namespace kartolo
