// The demo's script data: the menu "Сервис" with glyphs drawn here, its
// functions (DemoFunctions.cpp) and one form of each kind.

#include <string>

#include "base/ByteWriter.h"
#include "demo/DemoBuild.h"
#include "demo/DemoParts.h"
#include "script/MapScriptData.h"

namespace kartolo::demo {
namespace {

constexpr uint32_t GlyphBack = 0xFFE0E0;  // the strip the pop-up entries draw under their glyphs

// 16 x 16, column by column: pixel (x, y) at x * 16 + y.
TMapGlyph Glyph(uint32_t (*pixel)(int x, int y))
{
    TMapGlyph glyph{};
    for (int x = 0; x < MapGlyphSide; ++x)
        for (int y = 0; y < MapGlyphSide; ++y) glyph[size_t(x * MapGlyphSide + y)] = pixel(x, y);
    return glyph;
}

uint32_t House(int x, int y)
{
    const bool roof = y >= 1 && y <= 7 && x >= 7 - y && x <= 8 + y;
    const bool walls = y >= 8 && y <= 14 && x >= 2 && x <= 13;
    const bool door = walls && x >= 6 && x <= 9 && y >= 10;
    return door ? 0x1F4F7F : roof ? 0x2020C0 : walls ? 0x70D0F0 : GlyphBack;
}

uint32_t Info(int x, int y)
{
    const int dx = x * 2 - 15, dy = y * 2 - 15;
    const bool disc = dx * dx + dy * dy <= 196;
    const bool letter = (x == 7 || x == 8) && (y == 4 || (y >= 7 && y <= 12));
    return letter ? 0xFFFFFF : disc ? 0xC06000 : GlyphBack;
}

std::string Hex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// A font in the form description's encoding: name length, name, colour,
// size in points and style bits (8 bold), integers little-endian.
std::string FontHex(std::string_view name, int32_t color, int32_t size, int32_t style)
{
    ByteWriter out;
    out.WriteI32(int32_t(name.size()));
    out.WriteBytes(name);
    out.WriteI32(color);
    out.WriteI32(size);
    out.WriteI32(style);
    return Hex(std::string_view(reinterpret_cast<const char*>(out.Bytes().data()), out.Bytes().size()));
}

uint32_t Bus(int x, int y)
{
    const bool body = x >= 1 && x <= 14 && y >= 3 && y <= 12;
    const bool window = y >= 5 && y <= 7 && x >= 2 && x <= 13 && x % 4 != 1;
    const bool wheel = (y == 13 || y == 14) && (x == 3 || x == 4 || x == 11 || x == 12);
    return wheel ? 0x202020 : window ? 0xF0E0C0 : body ? 0x00A0E0 : GlyphBack;
}

// A table: a dark header row and light rows ruled in grey.
uint32_t Table(int x, int y)
{
    if (x < 1 || x > 14 || y < 2 || y > 13) return GlyphBack;
    if (y <= 4) return 0x804000;
    if (x == 1 || x == 14 || y == 13 || x == 6 || y % 3 == 1) return 0x808080;
    return 0xFFFFFF;
}

TMapMenuItem& Add(TMapMenuItemOwner& owner, std::string_view caption, std::string_view function,
                  std::string_view shortCut = {})
{
    const std::string name = "item" + std::to_string(owner.Count());
    return *owner.Insert(owner.Count(), name, Text(caption), std::string(shortCut), Text(function));
}

// One menu, "Сервис": the viewer shows it under "Карта", and ShowToolBar
// makes a tool bar of its top-level items, so each of them has a glyph and
// the ones with children get a drop-down button.
void FillMenu(TMapMenus& menus)
{
    TMapMenu& menu = *menus.Item(menus.Add("Service"));
    menu.SetName(Text("Сервис"));
    Add(menu, "Выделить автобусные остановки", "ShowBusStops", "Ctrl+B").SetGlyph(Glyph(Bus));
    TMapMenuItem& houses = Add(menu, "Дома района", "ShowDistricts");
    houses.SetGlyph(Glyph(House));
    Add(houses, "Центральный район", "ShowBuildingCount(\"Центральный район\")");
    Add(houses, "Заречье", "ShowBuildingCount(\"Заречье\")");
    Add(houses, "-", "");
    Add(houses, "Все районы", "ShowDistricts");
    Add(menu, "&Улицы и их длины...", "ShowStreets").SetGlyph(Glyph(Table));
    TMapMenuItem& help = Add(menu, "&Справка", "ShowHelp", "F1");
    help.SetGlyph(Glyph(Info));
    Add(help, "&Справка...", "ShowHelp", "F1");
    Add(help, "О &карте...", "ShowAbout");
    Add(help, "-", "");
    Add(help, "Панель инструментов", "ShowToolBar");
}

// Two columns of the grid's fixed width, room for eight rows.
std::string StreetsForm()
{
    return "FORM Streets {\r\n"
           "  TZDLABEL(Name=\"Title\" Left=\"8\" Top=\"8\" Width=\"200\" Height=\"16\" Caption=\"" +
           Text("Улицы центра") + "\" Font=\"" + FontHex("Arial", 0x800000, 9, 8) +
           "\")\r\n"
           "  TZDGRID(Name=\"StreetGrid\" Left=\"8\" Top=\"30\" Width=\"152\" Height=\"226\" ColCount=\"2\" "
           "RowCount=\"2\" FixedCols=\"0\" FixedRows=\"1\")\r\n"
           "  TZDBUTTON(Name=\"ShowButton\" Left=\"168\" Top=\"30\" Width=\"80\" Height=\"25\" Caption=\"" +
           Text("Показать") +
           "\" onClick=\"CenterOnStreet\")\r\n"
           "  TZDBUTTON(Name=\"CloseButton\" Left=\"168\" Top=\"231\" Width=\"80\" Height=\"25\" Caption=\"" +
           Text("Закрыть") +
           "\" onClick=\"CloseForm\")\r\n"
           "}\r\n";
}

void FillForms(TMapForms& forms)
{
    TMapForm& about = *forms.Item(forms.Add("About", MapFormText));
    about.SetCaption(Text("О карте"));
    about.SetCode(Text("Серебрянск — демонстрационная карта.\r\n"
                       "Лист «Центр»: улицы, дома, парки, водопровод и электросеть.\r\n"
                       "Лист «Окрестности»: леса, дороги и посёлки вокруг города."));
    about.SetStoredBounds(100, 100, 360, 140);

    TMapForm& help = *forms.Item(forms.Add("Help", MapFormHtml));
    help.SetCaption(Text("Справка"));
    help.SetCode(Text("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                      "</head><body><h3>Серебрянск</h3>"
                      "<p>Два листа: «Центр» и «Окрестности». Меню «Сервис» и его панель:</p><ul>"
                      "<li><a href=\"about:blankShowBusStops\">Выделить автобусные остановки</a></li>"
                      "<li><a href=\"about:blankShowDistricts\">Дома районов</a></li>"
                      "<li><a href=\"about:blankShowStreets\">Улицы и их длины</a></li>"
                      "<li><a href=\"about:blankShowAbout\">О карте</a></li></ul></body></html>"));
    help.SetStoredBounds(40, 40, 420, 260);

    TMapForm& streets = *forms.Item(forms.Add("Streets", MapFormDescribed));
    streets.SetCaption(Text("Улицы"));
    streets.SetCode(StreetsForm());
    streets.SetStoredBounds(60, 60, 256, 264);
}

}  // namespace

void FillScriptData(TMapScriptData& script)
{
    FillMenu(*script.Menus());
    FillFunctions(script.Functions());
    FillForms(*script.Forms());
}

}  // namespace kartolo::demo
