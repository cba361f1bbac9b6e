/*
 * Checks the generated demo city by writing it to disk once for the whole suite and reading it
 * back through the document classes. Tests that look inside the map open their own document from
 * the shared path and walk its library, pages, layers, networks or script data. Others compare
 * bytes, so that generation and rewriting are shown to be repeatable. The two symbol files written
 * in the same run are compared with the tables of the map itself. No test writes to the shared
 * files, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "DemoTestSupport.h"
#include "base/ByteReader.h"
#include "base/Chunk.h"
#include "demo/DemoCity.h"
#include "model/MapFileWriter.h"
#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "model/SymbolFile.h"
#include "networks/MapCommLevels.h"
#include "script/MapScriptData.h"

namespace kartolo {
namespace {

using test::NameOf;

class DemoCityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Zero blocks is also the helper's default. The two symbol paths have to be given here,
        // because the last test reads those files and no other call writes them.
        s_path = test::MakeDemoFile("demo.zcm", 0, test::DemoPath("demo-network.mrk"),
                                    test::DemoPath("demo-library.mrk"));
    }
    static std::string s_path;
};
std::string DemoCityTest::s_path;

// Names in the map are held in code page 1251 while the literals in this source are UTF-8, so a
// stored text has to pass through here before the two can be compared.
std::string Utf8(const std::string& cp1251) { return Cp1251::ToUtf8(cp1251); }

TEST_F(DemoCityTest, OpensAsVersionFourWithItsDocumentParametersAndTheSkippedChunk)
{
    auto doc = test::OpenMap(s_path);
    EXPECT_EQ(doc->Version(), 4);
    EXPECT_EQ(Utf8(doc->Params()->GetText(DocumentParam::MapName)), "Серебрянск — демонстрационная карта");
    EXPECT_FALSE(doc->Params()->GetText(DocumentParam::Autor).empty());
    EXPECT_EQ(doc->Params()->GetInt(DocumentParam::Scale), 2000);
    // The size is asserted first because the header is then parsed from the start of these raw
    // bytes. A shorter chunk ends the test here instead of reaching the dereference below.
    ASSERT_GE(doc->SkippedChunk().size(), 8u);
    auto skipped = ReadChunkHeader(ByteReader(reinterpret_cast<const uint8_t*>(doc->SkippedChunk().data()),
                                              doc->SkippedChunk().size()),
                                   0);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->tag, MapFile::SkippedChunkTag);
}

// Every GUID is set before writing: reading fills none, so writing what was
// read gives the file back, and no two GUIDs are the same.
TEST_F(DemoCityTest, GuidsAreFixedDistinctAndSurviveReading)
{
    auto doc = test::OpenMap(s_path);
    // Version 4 must be passed to match the version the file was written with. A GUID filled in
    // while reading would make the bytes differ.
    EXPECT_TRUE(WriteMapFile(*doc, 4) == test::FileBytes(s_path));
    // The set drops duplicates, so its final size equals the number of inserted GUIDs just when no
    // two are the same. The leading 1 in the expected count below is the document's own GUID.
    std::set<std::string> guids{doc->Params()->GetText(DocumentParam::Guid)};
    for (int i = 0; i < doc->MapMarks()->Count(); ++i) guids.insert(doc->MapMarks()->Item(i)->Params()->GetText(DocumentParam::Guid));
    for (int i = 0; i < doc->CommMarks()->Count(); ++i) guids.insert(doc->CommMarks()->Item(i)->Params()->GetText(DocumentParam::Guid));
    EXPECT_EQ(guids.size(), size_t(1 + doc->MapMarks()->Count() + doc->CommMarks()->Count()));
    // One empty GUID would still count as distinct in the set, so the length is checked for each
    // of them separately.
    for (const std::string& guid : guids) EXPECT_EQ(guid.size(), 38u) << guid;
}

TEST_F(DemoCityTest, SameArgumentsGiveTheSameBytes)
{
    // This run asks for no symbol files, unlike the one for the suite, so equal bytes also show
    // that writing those files leaves the map unchanged. The next check skips the command and the
    // disk and serialises the generated document directly.
    const std::string again = test::MakeDemoFile("demo-again.zcm");
    EXPECT_TRUE(test::FileBytes(again) == test::FileBytes(s_path));
    EXPECT_TRUE(WriteMapFile(*demo::MakeDemoCity(), demo::DemoVersion) == test::FileBytes(s_path));
}

TEST_F(DemoCityTest, LibraryHoldsPatternsAndNamedSymbolLists)
{
    auto doc = test::OpenMap(s_path);
    const TMapObjects& library = *doc->MapMarks();
    std::map<std::string, const TMapObject*> byName;
    int patterns = 0, lists = 0;
    for (int i = 0; i < library.Count(); ++i) {
        const TMapObject& object = *library.Item(i);
        EXPECT_FALSE(NameOf(*object.Params()).empty()) << i;
        // A later object with the same name replaces the earlier one. The pointers belong to the
        // document's library and are valid while doc lives.
        byName[NameOf(*object.Params())] = &object;
        // The type alone is not enough: a bitmap without bits or a symbol list without symbols
        // would have nothing to draw, so neither is counted.
        if (object.Type() == ObjectBitmap && object.BitmapBits().size() > 0) ++patterns;
        if (object.Type() == ObjectSymbolList && object.PictList()->Count() > 0) ++lists;
    }
    EXPECT_GE(patterns, 3);
    EXPECT_GE(lists, 4);
    for (const char* name : {"Штриховка", "Точки", "Кирпич", "Остановка", "Дерево", "Светофор", "Железная дорога"})
        EXPECT_TRUE(byName.count(name)) << name;
    // A pattern that is all clear or all set would fill as a solid colour.
    const TMapObject& bricks = *byName["Кирпич"];
    // Adding up the pixels gives the number of set ones, which has to lie strictly between zero
    // and width times height.
    int set = 0;
    for (int y = 0; y < bricks.Height(); ++y)
        for (int x = 0; x < bricks.Width(); ++x) set += bricks.BitmapPixel(x, y);
    EXPECT_GT(set, 0);
    EXPECT_LT(set, bricks.Width() * bricks.Height());
    EXPECT_GE(doc->CommMarks()->Count(), 4);
}

TEST_F(DemoCityTest, CentreHoldsEveryKindOfObjectAndDrawingPath)
{
    auto doc = test::OpenMap(s_path);
    const TMapPage& centre = *doc->Pages()->Page(0);
    EXPECT_EQ(Utf8(centre.Params()->GetText(PageParam::PageName)), "Центр");
    EXPECT_EQ(centre.Discret(), 100);
    // Northern latitudes are negative in this model, so a page in the northern hemisphere has a
    // negative origin. The check on the middle point below expects -55.75 for the same reason.
    EXPECT_LT(centre.Lat0(), 0);
    const TMapObjects& library = *doc->MapMarks();
    // Indexing a type that never occurred yields zero, so a missing kind of object shows up as a
    // failed count below.
    std::map<int32_t, int> types;
    int patternAreas = 0, decoratedLines = 0, constSymbols = 0, rotatedCaptions = 0, pictures = 0;
    for (int l = 0; l < centre.LayerCount(); ++l) {
        const TMapObjects& layer = *centre.Layer(l);
        for (int i = 0; i < layer.Count(); ++i) {
            const TMapObject& o = *layer.Item(i);
            ++types[o.Type()];
            // An object need not have a mark, so the result can be null and each condition below
            // tests it before asking for its type.
            const TMapObject* mark = library.Item(o.MarkIndex());
            // A filled area is a polyline of zero line width whose mark is a bitmap. Its two
            // colours must differ, or the pattern would be drawn in one colour and look solid.
            if (o.Type() == ObjectPolyline && o.LineWidth() == 0 && mark && mark->Type() == ObjectBitmap &&
                o.ColorA() != o.Color())
                ++patternAreas;
            // The same object type with a positive width and a symbol list as its mark is a line
            // decorated with symbols, so width and mark type together keep the two counts apart.
            if (o.Type() == ObjectPolyline && o.LineWidth() > 0 && mark && mark->Type() == ObjectSymbolList) ++decoratedLines;
            if (o.Type() == ObjectSymbolRef && o.ConstSize() && mark && mark->Type() == ObjectSymbolList) ++constSymbols;
            if (o.CaptionOrientation() != 0 && !o.Params()->GetText(MapObjectParam::Caption).empty()) ++rotatedCaptions;
            for (int p = 0; p < o.Params()->Count(); ++p)
                if (o.Params()->ValueAt(p)->type == ParamPicture && !o.Params()->ValueAt(p)->bytes.empty()) ++pictures;
        }
    }
    EXPECT_GE(types[ObjectBitmap], 1);
    EXPECT_GE(types[ObjectPolyline], 50);
    EXPECT_GE(types[ObjectSymbolRef], 5);
    EXPECT_GE(types[ObjectSymbolList], 5);
    EXPECT_GE(patternAreas, 3);
    EXPECT_GE(decoratedLines, 1);
    EXPECT_GE(constSymbols, 5);
    EXPECT_GE(rotatedCaptions, 3);
    EXPECT_GE(pictures, 1);
    // Local (800, 600), the middle of the district, lies near 55.75° N, 37.6° E.
    const TGeoPoint middle = centre.LinearToGeoCoord(36750 + 800, 27200 + 600);
    // The tolerance of 0.005 degrees is roughly 550 m in latitude and 310 m in longitude here,
    // enough to prove the page's geographic reference without pinning the exact projection result.
    EXPECT_NEAR(middle.Lat, -55.75, 0.005);
    EXPECT_NEAR(middle.Lon, 37.6, 0.005);
}

// The find dialog chains through "Owner": house -> street -> district.
TEST_F(DemoCityTest, OwnerChainsLeadFromHousesToDistricts)
{
    auto doc = test::OpenMap(s_path);
    const TMapPage& centre = *doc->Pages()->Page(0);
    std::map<std::string, std::string> ownerOf;
    for (int l = 0; l < centre.LayerCount(); ++l)
        for (int i = 0; i < centre.Layer(l)->Count(); ++i) {
            const TObjectParam& params = *centre.Layer(l)->Item(i)->Params();
            // emplace keeps the first owner found for a name, so later objects that share the name
            // do not overwrite it.
            ownerOf.emplace(NameOf(params), Utf8(params.GetText(MapObjectParam::Owner)));
        }
    ASSERT_TRUE(ownerOf.count("ул. Ленина, 1"));
    EXPECT_EQ(ownerOf["ул. Ленина, 1"], "ул. Ленина");
    EXPECT_EQ(ownerOf["ул. Ленина"], "Центральный район");
    // The district has to exist as an object of its own, not merely as text in a street's owner
    // field, or the chain would end at a name that cannot be found.
    EXPECT_TRUE(ownerOf.count("Центральный район"));
    EXPECT_EQ(ownerOf["ул. Заречная"], "Заречье");
    EXPECT_TRUE(ownerOf.count("Заречье"));
}

TEST_F(DemoCityTest, OutskirtsHaveTheirOwnReferenceAndNoNetworks)
{
    auto doc = test::OpenMap(s_path);
    ASSERT_EQ(doc->Pages()->Count(), 2);
    const TMapPage& centre = *doc->Pages()->Page(0);
    const TMapPage& outskirts = *doc->Pages()->Page(1);
    EXPECT_EQ(Utf8(outskirts.Params()->GetText(PageParam::PageName)), "Окрестности");
    // Different scales and origins mean that linear coordinates of one page have no meaning on the
    // other. That is why the comparison below goes through latitude and longitude.
    EXPECT_NE(outskirts.Discret(), centre.Discret());
    EXPECT_NE(outskirts.Lon0(), centre.Lon0());
    EXPECT_GE(outskirts.LayerCount(), 3);
    EXPECT_EQ(outskirts.CommLevels()->Count(), 0);
    // The two pages agree on where the city is: the middle of the centre,
    // seen from the outskirts, is the same place on the Earth.
    const TGeoPoint there = centre.LinearToGeoCoord(36750 + 800, 27200 + 600);
    const TGeoPoint here = outskirts.LinearToGeoCoord(-5006, 5560);
    EXPECT_NEAR(here.Lat, there.Lat, 0.002);
    EXPECT_NEAR(here.Lon, there.Lon, 0.002);
}

TEST_F(DemoCityTest, ScriptDataHoldsMenusFunctionsAndAllThreeKindsOfForm)
{
    auto doc = test::OpenMap(s_path);
    const TMapScriptData& script = doc->ScriptData();
    ASSERT_EQ(script.Menus()->Count(), 1);
    const TMapMenu& menu = *script.Menus()->Item(0);
    int glyphs = 0, deepest = 0;
    // The lambda is kept in a std::function so that it can call itself by name. Top-level items
    // have depth 1, so a deepest value of 2 proves that at least one item has a submenu.
    std::function<void(const TMapMenuItemOwner&, int)> walk = [&](const TMapMenuItemOwner& owner, int depth) {
        for (int i = 0; i < owner.Count(); ++i) {
            glyphs += owner.Item(i)->Glyph().has_value();
            deepest = std::max(deepest, depth);
            walk(*owner.Item(i), depth + 1);
        }
    };
    walk(menu, 1);
    EXPECT_GE(deepest, 2);
    // Every top-level item is also a tool bar button, so each has a glyph.
    EXPECT_EQ(glyphs, menu.Count());

    const TMapFunctions& functions = script.Functions();
    ASSERT_GE(functions.Count(), 10);
    int scrambled = 0;
    for (int i = 0; i < functions.Count(); ++i) {
        const TMapFunction& function = *functions.Item(i);
        scrambled += function.Scrambled();
        // Each function's code defines it under its own name.
        EXPECT_NE(function.Code().find("function " + function.Name() + "("), std::string::npos) << function.Name();
    }
    // The name search in the loop also covers the scrambled function, so Code() must give readable
    // text for it too.
    EXPECT_EQ(scrambled, 1);

    const TMapForms& forms = *script.Forms();
    ASSERT_EQ(forms.Count(), 3);
    std::set<int32_t> kinds;
    for (int i = 0; i < forms.Count(); ++i) kinds.insert(forms.Item(i)->Type());
    // With exactly three forms, a set holding all three kinds means that each kind occurs once.
    EXPECT_EQ(kinds, (std::set<int32_t>{MapFormText, MapFormHtml, MapFormDescribed}));
    EXPECT_NE(forms.Find("Help")->Code().find("href=\"about:blankShowAbout\""), std::string::npos);
    const std::string& described = forms.Find("Streets")->Code();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(described.rfind("FORM", 0), 0u);
    for (const char* keyword : {"TZDLABEL(", "TZDBUTTON(", "TZDGRID("})
        EXPECT_NE(described.find(keyword), std::string::npos) << keyword;
    // Quotes pair up, or the form description would swallow what follows.
    EXPECT_EQ(std::count(described.begin(), described.end(), '"') % 2, 0);
    EXPECT_EQ(std::count(described.begin(), described.end(), '{'), std::count(described.begin(), described.end(), '}'));
}

TEST_F(DemoCityTest, SymbolFilesHoldTheDocumentsTables)
{
    auto doc = test::OpenMap(s_path);
    auto marks = MakeRef<TMapMarks>();
    ASSERT_TRUE(LoadSymbolTable(test::DemoPath("demo-network.mrk"), *marks));
    EXPECT_EQ(marks->Count(), doc->CommMarks()->Count());

    const auto network = test::FileBytes(test::DemoPath("demo-network.mrk"));
    // The network file holds two parts in a row, the symbol table and then the levels. The table's
    // end offset is where reading the levels starts, and finishing at the file size shows that
    // nothing is left over.
    ByteReader in(network.data(), network.size());
    auto table = ReadChunkHeader(in, 0);
    ASSERT_TRUE(table);
    auto levels = MakeRef<TMapCommLevels>(marks.Get(), nullptr);
    EXPECT_EQ(levels->Read(in, table->End()), network.size());
    EXPECT_EQ(levels->Count(), doc->CommLevels()->Count());
    EXPECT_GE(levels->Count(), 1);

    const auto libraryBytes = test::FileBytes(test::DemoPath("demo-library.mrk"));
    auto library = MakeRef<TMapObjects>();
    // The library file is a single object list, so reading it from offset 0 must end exactly at
    // the last byte.
    EXPECT_EQ(library->Read(ByteReader(libraryBytes.data(), libraryBytes.size()), 0), libraryBytes.size());
    EXPECT_EQ(library->Count(), doc->MapMarks()->Count());
}

}  // namespace
}  // namespace kartolo
