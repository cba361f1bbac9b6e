/*
 * Builds one map document in memory that has something in each part the helpers touch: mark
 * libraries, pages with layers, networks, menus, functions and forms. MakeFullDocument calls the
 * Fill helpers in turn, and FullMapBytes passes the result to the map writer. The helpers refer to
 * each other's items by plain index, so the order in which items are added is part of the data.
 * WriteTempFile is separate and puts any bytes on disk for tests that need a path.
 */
#include "support/MapFixtures.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "base/Cp1251.h"
#include "base/FileIO.h"
#include "base/Guid.h"
#include "model/MapFileWriter.h"
#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapCommNode.h"
#include "networks/MapCommStatus.h"
#include "networks/MapComms.h"
#include "script/MapScriptData.h"

namespace kartolo::test {
namespace {

// Adds a mark with two figures over the same 10 by 10 square: a rectangle in the given colour and
// a line with colour -1. The index goes into the text, so marks of one list have different names,
// such as Mark_0 and Mark_1.
void AddSquareMark(TMapMarks& marks, int32_t color)
{
    int index = marks.Add();
    TMapMark* mark = marks.Item(index);
    mark->Params()->SetText(1, "Mark_" + std::to_string(index));
    mark->AddFigure(TMarkFigure{FigureRectangle, 0, 0, 10, 10, 0, 0, 0, 0, 0, color, 1});
    mark->AddFigure(TMarkFigure{FigureLine, 0, 0, 10, 10, 0, 0, 0, 0, 0, -1, 1});
}

// In an empty library the bitmap gets index 0 and the symbol list index 1. FillLayer passes these
// numbers to SetMarkIndex, so adding an item in front would shift what its objects refer to.
void FillLibrary(TMapObjects& library)
{
    TMapObject* pattern = library.Item(library.Add(ObjectBitmap));
    // Eight rows of four bytes: at one bit a pixel, a row of 8 pixels needs one byte and is padded
    // to four.
    std::vector<uint8_t> bits(8 * 4, 0x55);
    pattern->SetBitmap(8, 8, bits);
    TMapObject* symbols = library.Item(library.Add(ObjectSymbolList));
    AddSquareMark(*symbols->PictList(), 0x00FF00);
    AddSquareMark(*symbols->PictList(), 0x0000FF);
    symbols->Params()->SetText(1, Cp1251::FromUtf8("Остановка"));
}

// Adds two polylines, a bitmap, a symbol reference and a symbol list with its own mark, and gives
// each some properties the others leave alone, so a reader that drops one of them can be noticed.
void FillLayer(TMapObjects& layer)
{
    layer.Params()->SetText(1, Cp1251::FromUtf8("Улицы"));
    layer.AddUserParam("Width", ParamInteger);

    TMapObject* street = layer.Item(layer.Add(ObjectPolyline));
    street->AddTop(0, 0);
    street->AddTop(500, 0);
    street->AddTop(500, 300);
    street->SetLineWidth(4);
    street->SetColor(0x303030);
    street->SetMarkIndex(1);
    street->Params()->SetText(2, Cp1251::FromUtf8("ул. Ленина"));

    TMapObject* area = layer.Item(layer.Add(ObjectPolyline));
    for (auto [x, y] : {std::pair{10, 10}, {90, 10}, {90, 80}, {10, 80}}) area->AddTop(x, y);
    area->SetColor(0x00A000);
    area->SetColorA(0x00FF00);
    area->SetMarkIndex(0);

    TMapObject* logo = layer.Item(layer.Add(ObjectBitmap));
    logo->SetX(200);
    logo->SetY(200);
    // 40 pixels at one bit each take 5 bytes, padded to 8 (2 * 4), for 3 rows: 24 bytes. A width
    // that is not a multiple of 32 puts the row padding to use.
    logo->SetBitmap(40, 3, std::vector<uint8_t>(2 * 4 * 3, 0xF0));
    logo->SetColor(0x0000FF);

    TMapObject* stop = layer.Item(layer.Add(ObjectSymbolRef));
    stop->SetX(300);
    stop->SetY(40);
    stop->SetMarkIndex(1);
    // The value is 0x01123456, a colour with a bit set above the usual 24, so a round trip has to
    // keep the high byte too.
    stop->SetColor(int32_t(0x01000000u | 0x123456));
    stop->SetConstSize(true);

    TMapObject* tree = layer.Item(layer.Add(ObjectSymbolList));
    AddSquareMark(*tree->PictList(), 0x008000);
    tree->SetX(400);
    tree->SetY(400);
    tree->SetColor(0);
    tree->SetCaptionOrientation(900);
    tree->Params()->SetText(3, "owner");
}

// A pipe with a valve on it (a symbol object with two stored states) and a
// cable in a second level linked to the valve; the valve's node is bound to
// the first map object of layer 0.
void FillNetworks(TMapCommLevels& levels)
{
    TMapComms* water = levels.Layer(levels.Add());
    water->Params()->SetText(CommLevelParam::LevelKey, "WATER");
    TMapComm* pipe = water->CommObject(water->Add());
    pipe->AddNode(0, 0);
    pipe->AddNode(200, 0);
    pipe->SetColor(0xFF0000);
    pipe->Node(0)->SetFlag(CommNodeFlag::Source, true);
    TMapComm* valve = water->CommObject(water->Add());
    valve->SetMarkIndex(0);
    // The same point as the pipe's second node, which places the valve at the pipe's end.
    valve->AddNode(200, 0);
    valve->Node(0)->SetBinding(0, 0);
    valve->Node(0)->SetFlag(CommNodeFlag::Bound, true);
    valve->State()->Store();
    valve->State()->Store();
    TMapComms* power = levels.Layer(levels.Add());
    TMapComm* cable = power->CommObject(power->Add());
    cable->AddNode(0, 50);
    cable->AddNode(100, 50);
    cable->SetOneSided(true);
    // The link names its target by position: level 0, object 1, node 0, which is the valve's only
    // node. It holds as long as the water level comes first and the pipe is added before the
    // valve.
    cable->Node(1)->AddLink(TMapCommLink{0, 1, 0, LinkCondition});
}

void FillScript(TMapScriptData& script)
{
    TMapMenus& menus = *script.Menus();
    TMapMenu* menu = menus.Item(menus.Add("Main"));
    TMapMenuItem* item = menu->Insert(0, "open", "&Open", "Ctrl+O", "OpenMap");
    TMapGlyph glyph{};
    // Each entry gets its own value, for example 0x050505 at index 5, so a lost or swapped entry
    // shows up in a comparison.
    for (size_t i = 0; i < glyph.size(); ++i) glyph[i] = uint32_t(i * 0x010101);
    item->SetGlyph(glyph);
    item->Insert(0, "child", "Child", "", "Child()");
    TMapFunctions& functions = script.Functions();
    TMapFunction* f = functions.Item(functions.Add("OpenMap"));
    f->SetCode("sub OpenMap() end sub");
    f->SetScrambled(true);
    TMapForms& forms = *script.Forms();
    TMapForm* form = forms.Item(forms.Add("About", 0));
    form->SetCaption("About");
    form->SetCode("Hello");
}

}  // namespace

// Returns a new document at each call. The marks get their GUIDs last, when both mark lists are
// complete, since a mark added after those loops would have none from here. Because the GUIDs are
// made anew, byte comparisons should start from one document and not from two calls.
Ref<TMapDocument> MakeFullDocument()
{
    auto doc = MakeRef<TMapDocument>();
    doc->Params()->SetText(1, Cp1251::FromUtf8("Тестовая карта"));
    doc->Params()->SetText(3, "2000");
    FillLibrary(*doc->MapMarks());
    AddSquareMark(*doc->CommMarks(), 0xFF0000);
    TMapPages& pages = *doc->Pages();
    TMapPage* first = pages.Page(pages.Add());
    first->SetGeoReference(-56, 37);
    first->SetDiscret(50);
    FillLayer(*first->Layer(first->AddLayer()));
    // A hidden layer without objects, next to the filled one, covers the empty case.
    first->Layer(first->AddLayer())->SetVisible(false);
    FillNetworks(*first->CommLevels());
    // The document has network levels of its own besides the page's; this one stays empty.
    doc->CommLevels()->Add();
    TMapPage* second = pages.Page(pages.Add(637103200, 100));
    second->Params()->SetText(1, "Second");
    FillScript(doc->ScriptData());
    // GUIDs as a reader leaves them, so that writing what was read gives the same bytes.
    for (int i = 0; i < doc->MapMarks()->Count(); ++i)
        doc->MapMarks()->Item(i)->Params()->SetText(DocumentParam::Guid, NewGuidText());
    for (int i = 0; i < doc->CommMarks()->Count(); ++i)
        doc->CommMarks()->Item(i)->Params()->SetText(DocumentParam::Guid, NewGuidText());
    return doc;
}

std::vector<uint8_t> FullMapBytes(int32_t version) { return WriteMapFile(*MakeFullDocument(), version); }

std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    // The process id in the folder name keeps test processes running side by side apart. Within
    // one process the same name gives the same path, so tests that need both files at once must
    // use different names.
    auto dir = std::filesystem::temp_directory_path() / ("kartolo-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / name).string();
    WriteFileAtomically(path, bytes);
    return path;
}

}  // namespace kartolo::test
