// The demo's map functions, in JavaScript.  Each function's code defines
// the function under its own name; together they are the map's script.
// They reach the map through the global Map, the forms and menus through
// Forms and Menus, and the window through Viewer when there is one, so
// `zcmtool script` runs every one of them headless.

#include <string_view>

#include "demo/DemoBuild.h"
#include "demo/DemoParts.h"
#include "script/MapFunctions.h"

namespace kartolo::demo {
namespace {

// One script function as the table below stores it. Both fields are views of string literals,
// which last as long as the program, so an entry owns nothing and the table can be constexpr.
struct TFunctionText {
    // Has to repeat the identifier that Code defines: the map files the function under this name,
    // while other functions call it by the one in its code. FillFunctions also compares it with
    // ScrambledFunction, letter case included.
    std::string_view Name;
    // Each literal starts its text directly after the opening parenthesis and ends with a line
    // break, so the stored code has no blank first line. The js delimiter lets the code hold a
    // parenthesis followed by a quote without ending the literal.
    std::string_view Code;  // UTF-8
};

// Helpers stand above the functions that call them. The lookups go by parameters, not positions:
// CentrePage by PageKey, FindLayer by LayerKey, and CountBuildings joins a house's Owner to a
// street's ObjectName, so renaming a street alone drops its houses from the count. ShowStreets and
// CenterOnStreet each call StreetLengths afresh, and grid row 3 means list[2] in both, so the
// list's order must not differ between them. HouseCount tests the last two digits as well: 21
// gives "21 дом", but 11 and 112 give "домов". ShowBusStops lets the first bus stop's colour
// decide for all.
constexpr TFunctionText Functions[] = {
    {"CentrePage", R"js(// The page "Центр" (its PageKey is CENTER), or the first page.
function CentrePage() {
    var pages = Map.Pages;
    for (var i = 0; i < pages.Count; ++i) {
        var page = pages.Page(i);
        if (page.Params.Value("PageKey") === "CENTER") return page;
    }
    return pages.Page(0);
}
)js"},
    {"FindLayer", R"js(// The layer of the centre whose LayerKey is `key`, or null.
function FindLayer(key) {
    var layers = CentrePage().Map;
    for (var i = 0; i < layers.Count; ++i) {
        var layer = layers.Layer(i);
        if (layer.Params.Value("LayerKey") === key) return layer;
    }
    return null;
}
)js"},
    {"Say", R"js(// Shows the text in a message box when there is a viewer; returns it either way.
function Say(text) {
    if (typeof Viewer !== "undefined") Viewer.MessageBox(text);
    return text;
}
)js"},
    {"ShowBusStops", R"js(// Marks the bus stops of the centre (symbol 0 of the stops; 1 is a tram
// stop): their names turn red and larger.  A second run gives them back
// the demo's plain look, dark grey at 11 pixels.  Returns the number marked.
function ShowBusStops() {
    var BusPicture = 0, Marked = 0x0000FF, Plain = 0x202020;
    var stops = FindLayer("STOPS");
    var mark = null, count = 0;
    for (var i = 0; i < stops.Count; ++i) {
        var stop = stops.MapObject(i);
        if (stop.PictIndex !== BusPicture) continue;
        if (mark === null) mark = stop.CaptionColor !== Marked;
        stop.CaptionColor = mark ? Marked : Plain;
        stop.CaptionSize = mark ? 14 : 11;
        ++count;
    }
    if (typeof Viewer !== "undefined") {
        Viewer.Repaint();
        Viewer.Status(mark ? "Автобусных остановок: " + count : "Остановки больше не выделены");
    }
    return mark ? count : 0;
}
)js"},
    {"Districts", R"js(// The districts of the centre, as the streets name them (a street's Owner).
function Districts() {
    var streets = FindLayer("STREETS"), names = [];
    for (var i = 0; i < streets.Count; ++i) {
        var params = streets.MapObject(i).Params;
        if (String(params.Value("ObjectKey")).indexOf("STR-") !== 0) continue;
        var district = params.Value("Owner");
        if (names.indexOf(district) < 0) names.push(district);
    }
    return names;
}
)js"},
    {"CountBuildings", R"js(// The houses of a district: a house (ObjectKey BLD-…) belongs to the street
// it is numbered on (its Owner), and the street to its district.
function CountBuildings(district) {
    var streets = FindLayer("STREETS"), houses = FindLayer("BUILDINGS");
    var streetsOfDistrict = [];
    for (var i = 0; i < streets.Count; ++i) {
        var street = streets.MapObject(i).Params;
        if (street.Value("Owner") === district) streetsOfDistrict.push(street.Value("ObjectName"));
    }
    var count = 0;
    for (var j = 0; j < houses.Count; ++j) {
        var house = houses.MapObject(j).Params;
        if (String(house.Value("ObjectKey")).indexOf("BLD-") === 0 &&
            streetsOfDistrict.indexOf(house.Value("Owner")) >= 0)
            ++count;
    }
    return count;
}
)js"},
    {"HouseCount", R"js(// "1 дом", "3 дома", "25 домов".
function HouseCount(n) {
    var last = n % 10, lastTwo = n % 100;
    if (last === 1 && lastTwo !== 11) return n + " дом";
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return n + " дома";
    return n + " домов";
}
)js"},
    {"ShowBuildingCount", R"js(function ShowBuildingCount(district) {
    return Say(district + ": " + HouseCount(CountBuildings(district)));
}
)js"},
    {"ShowDistricts", R"js(// Every district with its number of houses, one a line.
function ShowDistricts() {
    var names = Districts(), lines = [];
    for (var i = 0; i < names.length; ++i) lines.push(names[i] + ": " + HouseCount(CountBuildings(names[i])));
    return Say(lines.join("\n"));
}
)js"},
    {"StreetLengths", R"js(// Every street of the centre (ObjectKey STR-…) with its district, its
// length in metres (a map unit is Discret / 100 metres) and its middle
// vertex, to centre the map on.
function StreetLengths() {
    var page = CentrePage(), streets = FindLayer("STREETS");
    var metresPerUnit = page.Discret / 100, list = [];
    for (var i = 0; i < streets.Count; ++i) {
        var street = streets.MapObject(i), params = street.Params;
        if (String(params.Value("ObjectKey")).indexOf("STR-") !== 0) continue;
        var n = street.TopsCount, length = 0, last = street.GetTopCoord(0, 0, 0);
        for (var t = 1; t < n; ++t) {
            var top = street.GetTopCoord(t, 0, 0);
            length += Math.sqrt((top.X - last.X) * (top.X - last.X) + (top.Y - last.Y) * (top.Y - last.Y));
            last = top;
        }
        var middle = street.GetTopCoord(Math.floor(n / 2), 0, 0);
        list.push({Name: params.Value("ObjectName"), District: params.Value("Owner"),
                   Metres: Math.round(length * metresPerUnit), X: middle.X, Y: middle.Y});
    }
    return list;
}
)js"},
    {"ShortStreetName", R"js(// A street's name without "ул.", "пр." or "пер.": the form's grid has narrow columns.
function ShortStreetName(name) {
    return String(name).replace(/^(ул|пр|пер)\. /, "").replace(/ ул\.$/, "");
}
)js"},
    {"ShowStreets", R"js(// Opens the form "Streets" with the streets and their lengths in its grid;
// returns them as lines "name<tab>district<tab>metres".
function ShowStreets() {
    var list = StreetLengths(), lines = [];
    for (var i = 0; i < list.length; ++i) lines.push(list[i].Name + "\t" + list[i].District + "\t" + list[i].Metres);
    var grid = typeof Forms !== "undefined" ? Forms.Form("Streets").Objects("StreetGrid") : null;
    if (grid !== null) {
        grid.RowCount = list.length + 1;
        var cells = grid.Cells;
        cells.Text(0, 0, "Улица");
        cells.Text(1, 0, "Длина, м");
        for (var r = 0; r < list.length; ++r) {
            var name = ShortStreetName(list[r].Name);
            cells.Text(0, r + 1, name);
            // A long name in a smaller type, so that it fits its cell.
            if (name.length > 8) cells.FontSize(0, r + 1, 7);
            cells.Text(1, r + 1, String(list[r].Metres));
        }
        // Without a rebuild: a rebuilt window would have empty cells.
        Forms.Form("Streets").Show(4, false);
    }
    return lines.join("\n");
}
)js"},
    {"CenterOnStreet", R"js(// The form's "Показать": centres the map on the street of the grid's current
// row (row 1 is the first street, as ShowStreets filled it).
function CenterOnStreet(formName) {
    var row = Forms.Form(formName).Objects("StreetGrid").Row, list = StreetLengths();
    if (row < 1 || row > list.length) return "";
    var street = list[row - 1];
    if (typeof Viewer !== "undefined") Viewer.CenterOn(street.X, street.Y);
    return street.X + ", " + street.Y;
}
)js"},
    {"CloseForm", R"js(function CloseForm(formName) {
    Forms.Form(formName).Hide();
    return formName;
}
)js"},
    {"ShowHelp", R"js(function ShowHelp() {
    if (typeof Forms !== "undefined") Forms.Form("Help").Show(4);
    return "Help";
}
)js"},
    {"ShowAbout", R"js(function ShowAbout() {
    if (typeof Forms !== "undefined") Forms.Form("About").Show(3);
    return "About";
}
)js"},
    {"ShowToolBar", R"js(// The menu "Сервис" as the map's tool bar; bar 0 is refilled, not doubled.
function ShowToolBar() {
    return typeof Menus !== "undefined" && Menus.SetToolBar("Сервис", 0);
}
)js"},
    {"OnMapOpen", R"js(// For a host that runs a function as the map opens.
function OnMapOpen() {
    return ShowToolBar();
}
)js"},
};

// Stored scrambled, as a map author may keep code from casual reading.
constexpr std::string_view ScrambledFunction = "HouseCount";

}  // namespace

// Appends every table entry, in table order, to the functions the map already has. Nothing is
// cleared or looked up first, so a second call on the same collection would add each name again.
void FillFunctions(TMapFunctions& functions)
{
    for (const TFunctionText& text : Functions) {
        // Add takes the name and yields the index that Item turns into the new function. The
        // reference is fetched anew in each round and not kept past it, so it does not matter here
        // whether a later Add moves earlier items.
        TMapFunction& function = *functions.Item(functions.Add(std::string(text.Name)));
        // The language name is the same for the whole table; an entry in another language would
        // need a field of its own in TFunctionText.
        function.SetText2("JavaScript");
        // The code is UTF-8 with Cyrillic captions and comments in it, so it goes through Text
        // like the demo's other strings.
        function.SetCode(Text(text.Code));
        // True for one entry, HouseCount, and explicitly false for the rest. The views compare by
        // content, so renaming the entry without changing ScrambledFunction leaves nothing
        // scrambled and raises no error. ShowBuildingCount and ShowDistricts both call HouseCount,
        // so running either of them also runs a function that was stored scrambled.
        function.SetScrambled(text.Name == ScrambledFunction);
    }
}

}  // namespace kartolo::demo
