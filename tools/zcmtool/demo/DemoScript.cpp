// The demo's script data: a menu with nested items and glyphs, two
// functions (one stored scrambled) and one form of each kind.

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

void FillMenu(TMapMenus& menus)
{
    TMapMenu& menu = *menus.Item(menus.Add("Main"));
    TMapMenuItem& map = *menu.Insert(0, "mapItem", Text("&Карта"), "", "");
    map.Insert(0, "about", Text("О &карте..."), "F1", "ShowAbout")->SetGlyph(Glyph(Info));
    map.Insert(1, "separator", "-", "", "");
    TMapMenuItem& networks = *map.Insert(2, "networks", Text("&Сети"), "", "");
    networks.Insert(0, "water", Text("Водопровод"), "", "ShowLevel \"WATER\"");
    networks.Insert(1, "power", Text("Электросеть"), "", "ShowLevel \"POWER\"");
    menu.Insert(1, "find", Text("&Поиск здания"), "Ctrl+F", "FindBuilding")->SetGlyph(Glyph(House));
}

void FillFunctions(TMapFunctions& functions)
{
    TMapFunction& about = *functions.Item(functions.Add("ShowAbout"));
    about.SetText2("VBScript");
    about.SetCode("Sub ShowAbout()\r\n  Forms.Form(\"About\").Show 3\r\nEnd Sub\r\n");

    TMapFunction& find = *functions.Item(functions.Add("FindBuilding"));
    find.SetText2("VBScript");
    find.SetCode(Text("' Ищет дом по адресу на листе «Центр»\r\n"
                      "Function FindBuilding(Street, Number)\r\n"
                      "  Dim Layer, I\r\n"
                      "  Set Layer = Document.Pages.Page(0).Map(3)\r\n"
                      "  For I = 0 To Layer.Count - 1\r\n"
                      "    If Layer.MapObject(I).Params.Value(\"ObjectName\") = Street & \", \" & Number Then\r\n"
                      "      FindBuilding = I\r\n"
                      "      Exit Function\r\n"
                      "    End If\r\n"
                      "  Next\r\n"
                      "  FindBuilding = -1\r\n"
                      "End Function\r\n"));
    find.SetScrambled(true);
}

std::string SearchForm()
{
    const std::string streets = Text("ул. Гагарина\r\nул. Ленина\r\nул. Пушкина\r\nул. Заречная");
    return "FORM Search {\r\n"
           "  TZDGROUPBOX(Name=\"AddressBox\" Left=\"8\" Top=\"8\" Width=\"304\" Height=\"84\" Caption=\"" +
           Text("Адрес") +
           "\") {\r\n"
           "    TZDLABEL(Name=\"StreetLabel\" Left=\"12\" Top=\"24\" Width=\"60\" Height=\"16\" Caption=\"" +
           Text("Улица:") + "\" Font=\"" + FontHex("Arial", 0x800000, 9, 8) +
           "\")\r\n"
           "    TZDCOMBOBOX(Name=\"StreetBox\" Left=\"76\" Top=\"20\" Width=\"216\" Height=\"21\" Items=\"" +
           Hex(streets) +
           "\" ItemIndex=\"1\")\r\n"
           "    TZDLABEL(Name=\"NumberLabel\" Left=\"12\" Top=\"54\" Width=\"60\" Height=\"16\" Caption=\"" +
           Text("Дом:") +
           "\")\r\n"
           "    TZDEDIT(Name=\"NumberEdit\" Left=\"76\" Top=\"50\" Width=\"60\" Height=\"21\" Text=\"12\")\r\n"
           "    TZDBUTTON(Name=\"FindButton\" Left=\"212\" Top=\"48\" Width=\"80\" Height=\"25\" Caption=\"" +
           Text("Найти") +
           "\" onClick=\"FindBuilding\")\r\n"
           "  }\r\n"
           "  TZDGRID(Name=\"ResultGrid\" Left=\"8\" Top=\"100\" Width=\"304\" Height=\"120\" ColCount=\"3\" "
           "RowCount=\"5\" FixedCols=\"0\" FixedRows=\"1\")\r\n"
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
                      "<p>Два листа: «Центр» и «Окрестности».</p>"
                      "<p><a href=\"about:blankShowAbout\">О карте</a> | "
                      "<a href=\"about:blankFindBuilding\">Поиск здания</a></p></body></html>"));
    help.SetStoredBounds(40, 40, 420, 260);

    TMapForm& search = *forms.Item(forms.Add("Search", MapFormDescribed));
    search.SetCaption(Text("Поиск здания"));
    search.SetCode(SearchForm());
    search.SetStoredBounds(60, 60, 328, 260);
}

}  // namespace

void FillScriptData(TMapScriptData& script)
{
    FillMenu(*script.Menus());
    FillFunctions(script.Functions());
    FillForms(*script.Forms());
}

}  // namespace kartolo::demo
