// The demo city's scripts do what their menu items say: every count and
// length they report is checked against the map itself, counted here.

#include <gtest/gtest.h>

#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include <cmath>
#include <regex>
#include <set>

#include "base/Cp1251.h"
#include "formlang/MapFormDialog.h"
#include "formlang/MapFormWindow.h"
#include "formlang/MapMenuBuilder.h"
#include "formlang/core/GridCells.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "script/DispatchHost.h"
#include "script/MapForms.h"
#include "script/MapFunctions.h"
#include "script/MapMenus.h"
#include "script/MapScriptData.h"
#include "scripthost/ScriptHost.h"
#include "tools/DemoTestSupport.h"

namespace kartolo::test {
namespace {

// The map keeps its texts in Cp1251, while this file's literals and the script results are UTF-8,
// so texts are converted before they are compared.
std::string ParamText(const TObjectParam& params, int32_t id) { return Cp1251::ToUtf8(params.GetText(id)); }

// Counts as a script's length does. A Cyrillic letter takes two bytes in UTF-8 but one unit here,
// so "Набережная" is 10 and not 20.
size_t Utf16Length(const std::string& utf8) { return Utf8ToUtf16(utf8).size(); }

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// Returns the first layer with this key. If there is none, the test is marked as failed and layer
// 0 is returned, so that the caller still gets a valid reference; the page must have at least one
// layer.
const TMapObjects& LayerByKey(const TMapPage& page, std::string_view key)
{
    for (int l = 0; l < page.LayerCount(); ++l)
        if (ParamText(*page.Layer(l)->Params(), LayerParam::Key) == key) return *page.Layer(l);
    ADD_FAILURE() << "no layer " << key;
    return *page.Layer(0);
}

// One street as the scripts should report it. Middle is the vertex halfway through the list of
// points, not the point at half the length.
struct TStreet {
    std::string Name, District;
    long Metres = 0;
    TPoint Middle;
};

// What the scripts should find on the centre, worked out from the model.
struct TExpected {
    std::vector<TStreet> Streets;
    std::vector<std::string> Districts;  // in the order the streets name them
    std::map<std::string, int> Houses;   // per district
    int BusStops = 0;
};

// Works out the expected figures from the model without running a script, so a mistake in the
// scripts cannot hide in both sides. Streets come first because a house names only its street, and
// the district is found through that. The check inside is an EXPECT, since an ASSERT cannot be
// used in a function that returns a value.
TExpected Expect(const TMapDocument& document)
{
    const TMapPage& centre = *document.Pages()->Page(0);
    EXPECT_EQ(ParamText(*centre.Params(), PageParam::PageKey), "CENTER");
    TExpected expected;
    std::map<std::string, std::string> districtOf;  // street → district
    const TMapObjects& streets = LayerByKey(centre, "STREETS");
    for (int i = 0; i < streets.Count(); ++i) {
        const TMapObject& street = *streets.Item(i);
        // The layer may hold other objects too; only keys that begin with "STR-" count as streets,
        // just as "BLD-" picks the houses below.
        if (!StartsWith(ParamText(*street.Params(), MapObjectParam::Key), "STR-")) continue;
        double units = 0;
        const auto& tops = street.Tops();
        // Adds up the segments between neighbouring points. Starting at 1 gives each point a
        // predecessor, and a street of one point gets length 0.
        for (size_t t = 1; t < tops.size(); ++t) units += std::hypot(tops[t].X - tops[t - 1].X, tops[t].Y - tops[t - 1].Y);
        TStreet s{ParamText(*street.Params(), MapObjectParam::Name), ParamText(*street.Params(), MapObjectParam::Owner),
                  std::lround(units * centre.Discret() / 100.0), tops[tops.size() / 2]};
        // Streets are looked up by name, so if two shared a name the later one would decide the
        // district of their houses.
        districtOf[s.Name] = s.District;
        // A linear search keeps the districts in the order of their first street; a set would sort
        // them, and the list of all districts is compared in this order.
        if (std::find(expected.Districts.begin(), expected.Districts.end(), s.District) == expected.Districts.end())
            expected.Districts.push_back(s.District);
        expected.Streets.push_back(s);
    }
    const TMapObjects& houses = LayerByKey(centre, "BUILDINGS");
    for (int i = 0; i < houses.Count(); ++i) {
        const TObjectParam& params = *houses.Item(i)->Params();
        if (!StartsWith(ParamText(params, MapObjectParam::Key), "BLD-")) continue;
        // A house whose owner is not one of the streets above is left out of the count.
        if (auto street = districtOf.find(ParamText(params, MapObjectParam::Owner)); street != districtOf.end())
            ++expected.Houses[street->second];
    }
    const TMapObjects& stops = LayerByKey(centre, "STOPS");
    // Adds 1 for each stop with picture 0, which is how bus stops are told from the others in the
    // layer.
    for (int i = 0; i < stops.Count(); ++i) expected.BusStops += stops.Item(i)->PictIndex() == 0;
    return expected;
}

// Picks the Russian noun form by the last digit, except where the last two digits are 11 to 14. So
// 1 and 21 take "дом", 22 takes "дома", and 11, 12, 25 and 111 take "домов".
std::string HouseCount(int n)
{
    const int last = n % 10, lastTwo = n % 100;
    if (last == 1 && lastTwo != 11) return std::to_string(n) + " дом";
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return std::to_string(n) + " дома";
    return std::to_string(n) + " домов";
}

// For looking at: KARTOLO_PICTURES=folder saves what the scripts showed.
void SavePicture(QWidget* widget, const char* name)
{
    // Does nothing unless the variable is set and there is a widget, so an ordinary run writes no
    // pictures.
    if (const QByteArray dir = qgetenv("KARTOLO_PICTURES"); !dir.isEmpty() && widget)
        widget->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// Offers two ways to run the demo's functions. Run goes through the command with the saved file
// and sees only the printed text. StartEngine and Call work on the open document in m_map, so a
// test can look at the objects a script has changed and call again in the same state.
class DemoScripts : public ::testing::Test {
protected:
    // The demo file is made once for the suite, before the first fixture is built, because m_map
    // is opened from s_path during construction.
    static void SetUpTestSuite() { s_path = MakeDemoFile("scripts-demo.zcm"); }

    // Runs a function the way a map author does, through the script command.
    static std::string Run(const std::string& function, const std::vector<std::string>& args = {})
    {
        std::ostringstream out, err;
        EXPECT_EQ(zcmtool::Script({s_path, function, args}, out, err), 0) << function << ": " << err.str();
        std::string text = out.str();
        // Takes off the one line end that closes the command's output; line ends inside the text
        // stay and are compared.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

    // An engine over a live document, with the globals a host gives.
    void StartEngine()
    {
        TMapScriptData& script = m_map->ScriptData();
        m_host.SetGlobal("Map", m_map.Get());
        m_host.SetGlobal("Forms", script.Forms());
        m_host.SetGlobal("Menus", script.Menus());
        const TScriptResult loaded = m_host.LoadFunctions(script.Functions());
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(loaded.Ok) << loaded.Text << " line " << loaded.Line;
    }
    TScriptResult Call(const std::string& function, const std::vector<std::string>& args = {})
    {
        // A failure is reported here with its line, and the result is still returned so that the
        // caller can compare its text.
        TScriptResult result = m_host.CallFunction(function, args);
        EXPECT_TRUE(result.Ok) << function << ": " << result.Text << " line " << result.Line;
        return result;
    }

    static inline std::string s_path;
    // Before the map, so the form windows and tool bars go first.
    QWidget m_dockHost, m_toolBarHost;
    // The order of the members matters: m_expected is computed from m_map and so must follow it,
    // and m_host comes last so that it is destroyed first, while the objects behind its globals
    // still exist.
    Ref<TMapDocument> m_map = OpenMap(s_path);
    TExpected m_expected = Expect(*m_map);
    TScriptHost m_host;
};

TEST_F(DemoScripts, DistrictHouseCountsAreTheMaps)
{
    ASSERT_EQ(m_expected.Districts, (std::vector<std::string>{"Центральный район", "Заречье"}));
    std::string all;
    for (const std::string& district : m_expected.Districts) {
        // Indexing a map adds a 0 for a missing district, so the next check catches a district
        // without houses instead of comparing 0 with 0.
        const int houses = m_expected.Houses[district];
        EXPECT_GT(houses, 0) << district;
        EXPECT_EQ(Run("CountBuildings", {district}), std::to_string(houses)) << district;
        EXPECT_EQ(Run("ShowBuildingCount", {district}), district + ": " + HouseCount(houses));
        // The separator goes before each district but the first, so the joined text has no line
        // end at its close, like the trimmed output of Run.
        all += (all.empty() ? "" : "\n") + district + ": " + HouseCount(houses);
    }
    EXPECT_EQ(Run("ShowDistricts"), all);
    // An unknown district is a valid question with the answer 0, not a script error.
    EXPECT_EQ(Run("CountBuildings", {"Нет такого района"}), "0");
}

TEST_F(DemoScripts, HouseCountsAgreeInRussian)
{
    // The numbers sit on the borders of the rule: 1, 2, 4 and 5 for the last digit, 11 to 14 for
    // the exceptions, and the same again above 20 and above 100.
    for (int n : {0, 1, 2, 4, 5, 11, 12, 14, 21, 22, 25, 101, 111, 112})
        EXPECT_EQ(Run("HouseCount", {std::to_string(n)}), HouseCount(n)) << n;
}

TEST_F(DemoScripts, StreetLengthsAreMeasuredOnTheMap)
{
    ASSERT_GE(m_expected.Streets.size(), 8u);
    std::string lines;
    // One line per street in the order of the layer, with name, district and metres divided by
    // tabs.
    for (const TStreet& street : m_expected.Streets)
        lines += (lines.empty() ? "" : "\n") + street.Name + "\t" + street.District + "\t" + std::to_string(street.Metres);
    EXPECT_EQ(Run("ShowStreets"), lines);
    // ул. Гагарина runs straight across the centre, 1600 m.
    EXPECT_NE(lines.find("ул. Гагарина\tЦентральный район\t1600\n"), std::string::npos) << lines;
}

TEST_F(DemoScripts, BusStopsAreMarkedAndUnmarked)
{
    StartEngine();
    const TMapObjects& stops = LayerByKey(*m_map->Pages()->Page(0), "STOPS");
    ASSERT_GT(m_expected.BusStops, 0);
    // Both kinds of stop have to be present, or the loop below could not show that the other stops
    // are left alone.
    ASSERT_LT(m_expected.BusStops, stops.Count()) << "tram stops too";
    // The function is a switch: the first call marks the bus stops and answers their number, the
    // second puts colour and size back and answers 0. Both calls must meet the same document, so
    // they go through the live engine.
    EXPECT_EQ(Call("ShowBusStops").Text, std::to_string(m_expected.BusStops));
    for (int i = 0; i < stops.Count(); ++i) {
        const bool bus = stops.Item(i)->PictIndex() == 0;
        EXPECT_EQ(stops.Item(i)->CaptionColor(), bus ? 0x0000FF : 0x202020) << i;
        EXPECT_EQ(stops.Item(i)->CaptionSize(), bus ? 14 : 11) << i;
    }
    EXPECT_EQ(Call("ShowBusStops").Text, "0");
    for (int i = 0; i < stops.Count(); ++i) {
        EXPECT_EQ(stops.Item(i)->CaptionColor(), 0x202020) << i;
        EXPECT_EQ(stops.Item(i)->CaptionSize(), 11) << i;
    }
}

// Every text that a click hands the host names a function of the map, or
// runs as it stands: menu items, the HTML form's links, the form's buttons.
TEST_F(DemoScripts, EveryClickTextRuns)
{
    StartEngine();
    // A stand-in for the viewer, recording what the scripts ask of it.
    ASSERT_TRUE(m_host
                    .Evaluate("var Seen = []; var Viewer = {"
                              " Repaint: function() { Seen.push('Repaint'); },"
                              " CenterOn: function(x, y) { Seen.push('CenterOn ' + x + ' ' + y); },"
                              " MessageBox: function(t) { Seen.push('MessageBox ' + t); },"
                              " Status: function(t) { Seen.push('Status ' + t); } };")
                    .Ok);
    const TMapFunctions& functions = m_map->ScriptData().Functions();
    std::vector<std::string> texts;
    // The lambda calls itself for nested items, which it can do by name only through a declared
    // std::function. An item with children is collected too if it has a text of its own.
    std::function<void(const TMapMenuItemOwner&)> walk = [&](const TMapMenuItemOwner& owner) {
        for (int i = 0; i < owner.Count(); ++i) {
            if (!owner.Item(i)->Function().empty()) texts.push_back(owner.Item(i)->Function());
            walk(*owner.Item(i));
        }
    };
    walk(*m_map->ScriptData().Menus()->Item(0));
    const std::string html = m_map->ScriptData().Forms()->Find("Help")->Code();
    const std::regex link("href=\"about:blank([^\"]*)\"");
    int links = 0;
    // The first group is what follows "about:blank" in a link, and it must be the name of a
    // function in the map.
    for (auto m = std::sregex_iterator(html.begin(), html.end(), link); m != std::sregex_iterator(); ++m, ++links)
        EXPECT_NE(functions.Find((*m)[1].str()), nullptr) << (*m)[1].str();
    EXPECT_GE(links, 3);
    ASSERT_GE(texts.size(), 8u);
    for (const std::string& text : texts) {
        const std::string utf8 = Cp1251::ToUtf8(text);
        // A text that names a function is called, and any other text is evaluated as script. The
        // search uses the stored Cp1251 text, while the host takes UTF-8.
        TScriptResult result = functions.Find(text) ? m_host.CallFunction(utf8, {}) : m_host.Evaluate(utf8);
        EXPECT_TRUE(result.Ok) << utf8 << ": " << result.Text;
    }
    const TScriptResult seen = m_host.Evaluate("Seen.join('|')");
    // The calls were recorded in order in Seen, so it is enough to look for the two expected
    // entries in the joined text.
    const std::string central = "Центральный район: " + HouseCount(m_expected.Houses["Центральный район"]);
    EXPECT_NE(seen.Text.find("MessageBox " + central), std::string::npos) << seen.Text;
    EXPECT_NE(seen.Text.find("Status Автобусных остановок: " + std::to_string(m_expected.BusStops)), std::string::npos)
        << seen.Text;
}

// The viewer's part, with real windows: the described form's grid, its
// buttons, and the tool bar made from the menu.
TEST_F(DemoScripts, TheStreetsFormAndTheToolBarWork)
{
    // Lets the widgets be shown and report themselves visible without a window appearing on the
    // screen.
    m_dockHost.setAttribute(Qt::WA_DontShowOnScreen);
    m_toolBarHost.setAttribute(Qt::WA_DontShowOnScreen);
    TMapScriptData& script = m_map->ScriptData();
    // The hosts for forms and menus are in place before the first call, because the scripts below
    // open windows and fill the tool bar through them.
    script.Forms()->SetHost(MakeMapFormHost(&m_dockHost));
    TMapMenuBuilder builder;
    builder.SetToolBarHost(&m_toolBarHost);
    script.Menus()->SetHost(&builder);
    StartEngine();

    Call("ShowStreets");
    TMapForm& form = *script.Forms()->Find("Streets");
    ASSERT_NE(form.Window(), nullptr);
    EXPECT_TRUE(form.Window()->IsVisible());
    Variant grid = Variant::AdoptDispatch(form.Window()->NewControlObject("StreetGrid"));
    ASSERT_EQ(grid.vt(), VT_DISPATCH);
    // The grid has a heading row above the streets, so 8 streets would make 9 rows.
    EXPECT_EQ(Get(grid.DispatchValue(), u"RowCount"), Variant::Int32(int32_t(m_expected.Streets.size()) + 1));
    // The reference is used after the temporary value from Get is gone, so it relies on the grid
    // itself keeping its cells.
    auto& cells = *static_cast<TGridCells*>(Get(grid.DispatchValue(), u"Cells").DispatchValue());
    EXPECT_EQ(Cp1251::ToUtf8(cells.Cell(1, 0)->Text), "Длина, м");
    for (size_t r = 0; r < m_expected.Streets.size(); ++r) {
        const TStreet& street = m_expected.Streets[r];
        // The grid's columns are narrow: names go without the kind of street.
        const std::string shortName = std::regex_replace(
            std::regex_replace(street.Name, std::regex("^(ул|пр|пер)\\. "), ""), std::regex(" ул\\.$"), "");
        // Row 0 is the heading, so street r stands in row r + 1. The two replacements take the
        // kind of street off the front or the end: "ул. Гагарина" becomes "Гагарина".
        EXPECT_EQ(Cp1251::ToUtf8(cells.Cell(0, int32_t(r + 1))->Text), shortName);
        EXPECT_EQ(Cp1251::ToUtf8(cells.Cell(1, int32_t(r + 1))->Text), std::to_string(street.Metres));
        // Names longer than 8 letters get the smaller font: "Гагарина" has exactly 8 and keeps
        // size 8, "Набережная" has 10 and gets 7.
        EXPECT_EQ(cells.Cell(0, int32_t(r + 1))->FontSize, Utf16Length(shortName) > 8 ? 7 : 8) << shortName;
    }
    EXPECT_EQ(Cp1251::ToUtf8(cells.Cell(0, 4)->Text), "Набережная");
    SavePicture(static_cast<TMapFormWindow*>(form.Window())->Dialog(), "demo-streets-form");
    // "Показать" on the third street, then "Закрыть".
    // A control's object writes when the call has no result slot.
    Invoke(grid.DispatchValue(), u"Row", DISPATCH_PROPERTYPUT, {Variant::Int32(3)}, false);
    ASSERT_EQ(Get(grid.DispatchValue(), u"Row"), Variant::Int32(3));
    const TStreet& third = m_expected.Streets[2];
    EXPECT_EQ(Call("CenterOnStreet", {"Streets"}).Text, std::to_string(third.Middle.X) + ", " + std::to_string(third.Middle.Y));
    Call("CloseForm", {"Streets"});
    // Closing only hides the window; the form still has it, which is why it can be asked here.
    EXPECT_FALSE(form.Window()->IsVisible());

    EXPECT_EQ(Call("OnMapOpen").Text, "true");
    ASSERT_EQ(builder.ToolBarCount(), 1);
    auto buttons = builder.ToolBar(0)->findChildren<QToolButton*>();
    // Four items with glyphs; the two with children get a drop-down each.
    ASSERT_EQ(buttons.size(), 6);
    EXPECT_EQ(buttons[0]->toolTip().toStdString(), "Выделить автобусные остановки");
    for (QToolButton* button : buttons) EXPECT_FALSE(button->icon().isNull()) << button->toolTip().toStdString();
    SavePicture(builder.ToolBar(0), "demo-toolbar");
    EXPECT_EQ(Call("ShowToolBar").Text, "true");
    EXPECT_EQ(builder.ToolBarCount(), 1) << "the bar is refilled, not doubled";
    EXPECT_EQ(builder.ToolBar(0)->findChildren<QToolButton*>().size(), 6);

    // The HTML help, and the menu as the viewer's "Карта" holds it.
    Call("ShowHelp");
    ASSERT_NE(script.Forms()->Find("Help")->Window(), nullptr);
    EXPECT_TRUE(script.Forms()->Find("Help")->Window()->IsVisible());
    SavePicture(static_cast<TMapFormWindow*>(script.Forms()->Find("Help")->Window())->Dialog(), "demo-help-form");
    QMenu mapMenu;
    // The target must be known before the script sets the main menu, since the builder puts the
    // items into it.
    builder.SetMainMenuTarget(&mapMenu);
    ASSERT_EQ(m_host.Evaluate("Menus.SetMainMenu(\"Сервис\")").Text, "true");
    ASSERT_EQ(mapMenu.actions().size(), 4);
    mapMenu.popup(QPoint(0, 0));
    SavePicture(&mapMenu, "demo-service-menu");
    QMenu* houses = mapMenu.actions()[1]->menu();
    ASSERT_NE(houses, nullptr);
    houses->popup(QPoint(0, 0));
    SavePicture(houses, "demo-houses-menu");
    // popup does not wait for the user, so both menus are still open here. The submenu is hidden
    // before its parent, and both before mapMenu goes out of scope.
    houses->hide();
    mapMenu.hide();
    // The builder is a local and is destroyed before the fixture's map, so the menus must let go
    // of it first.
    script.Menus()->SetHost(nullptr);
}

}  // namespace
}  // namespace kartolo::test
