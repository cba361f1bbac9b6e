// The map layers of the large city: sixteen objects per block, of every
// kind the demo centre has.

#include "demo/LargeCity.h"

#include <string>

#include "demo/DemoBuild.h"
#include "demo/DemoPalette.h"
#include "demo/DemoCity.h"
#include "demo/DemoParts.h"
#include "demo/DemoPlan.h"
#include "demo/DemoRandom.h"
#include "demo/DemoSymbols.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"

namespace kartolo::demo {
namespace {

// Fills the large city's map layers and assembles the document around them. MakeLargeCity seeds
// one generator, fills the symbol tables, adds a page, then its layers, its networks, the script
// data and the GUIDs. FillLargeLayers lays the ground and walks the grid row by row, and
// TBlockBuilder adds each block's objects. That order is a contract: the networks find a house by
// its index in the buildings layer, and the layers themselves by LargeLayer index. The random
// draws come from one shared sequence, so an added or moved draw changes what follows it.
constexpr int32_t HouseXs[] = {12, 46, 80};
constexpr int32_t HouseWidth = 28;
// The first three trees use the library symbol, the last one carries its own symbol list.
constexpr int32_t TreeXs[] = {20, 42, 64, 86};

std::string Number(int value) { return std::to_string(value); }

// 1 yard, 6 houses, 2 street segments, a stop, a light, 4 trees and a label. LargeCityMapObjects
// relies on it, so it must change together with TBlockBuilder.
constexpr int ObjectsPerBlock = 16;

struct TLargeLayers {
    TMapObjects *Ground, *Yards, *Buildings, *Streets, *Stops, *Lights, *Trees, *Labels;
};

// A street segment of the grid from local `from` along (dx, dy) one block long.
void AddSegment(TMapObjects& layer, TPoint from, int32_t dx, int32_t dy, int index, bool named, std::string_view kind)
{
    // Only the start goes through P; dx and dy are added to its result.
    const TPoint a = P(from.X, from.Y);
    const TPoint tops[] = {a, {a.X + dx, a.Y + dy}};
    // Streets 0, 5, 10 and so on are the avenues, wider and in another colour.
    const bool avenue = index % 5 == 0;
    TMapObject& street = AddLine(layer, tops, avenue ? 16 : 10, avenue ? Palette::Avenue : Palette::Street);
    const std::string name = std::string(kind) + " " + std::to_string(index + 1);
    // An unnamed segment keeps its name but passes an empty third text, so a long street does not
    // repeat it on each block.
    SetNames(street, name, named ? name : std::string(), "г. Большой");
    if (dx != 0) SetCaptionStyle(street, {30, -6}, 12, Palette::StreetText);
    else SetCaptionStyle(street, {-6, 90}, 12, Palette::StreetText, 900);
}

// Builds one block at a time. Build sets m_x, m_y and m_quarter, which the helpers read, so they
// work only from inside it. The layers and the generator are held by reference and must outlive
// the builder.
class TBlockBuilder {
public:
    TBlockBuilder(const TLargeLayers& layers, int blocks, TDemoRandom& random)
        : m_layers(layers), m_blocks(blocks), m_random(random)
    {
    }

    void Build(int column, int row)
    {
        const TPoint origin = P(column * BlockPitch, row * BlockPitch);
        m_x = origin.X;
        m_y = origin.Y;
        // Row first, both from 1: column 2, row 1 gives "2-3".
        m_quarter = Number(row + 1) + "-" + Number(column + 1);
        AddYard(column + row);
        // North row first, west to east, then the south row. House() in the networks counts on
        // this: with 10 blocks a side, the south-west house of column 2, row 1 is (1 * 10 + 2) * 6
        // + 3 = 75.
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 3; ++i) AddHouse(side == 0 ? row : row + 1, side == 0 ? 12 : 78, HouseXs[i], column * 3 + i);
        AddStreetSegments(column, row);
        AddFurniture(column, row);
    }

private:
    TBox Box(int32_t x, int32_t y, int32_t width, int32_t height) const { return {m_x + x, m_y + y, width, height}; }

    void AddYard(int parity)
    {
        // The argument is column + row, so every third diagonal of blocks gets a park instead of
        // plain grass.
        TMapObject& yard = parity % 3 == 0
                               ? AddRectangle(*m_layers.Yards, Box(16, 46, 88, 28), Palette::Park, LibraryMark::Dots, Palette::ParkDots)
                               : AddRectangle(*m_layers.Yards, Box(16, 46, 88, 28), Palette::Grass);
        SetNames(yard, "Двор квартала " + m_quarter);
    }

    // `position` counts houses along the street from the west: column 2, i = 1 gives 7, hence
    // number 16 in a north row and 15 in a south row. Street r takes its even numbers from block
    // row r and its odd ones from row r - 1, so none repeats.
    void AddHouse(int street, int32_t y, int32_t x, int position)
    {
        const int32_t facade = Palette::Facades[m_random.Between(0, 3)];
        TMapObject& house = AddRectangle(*m_layers.Buildings, Box(x, y, HouseWidth, 30), facade);
        if (m_random.Chance(10)) {
            SetPattern(house, LibraryMark::Bricks, Palette::Brick, Palette::Mortar);
        }
        const std::string streetName = "Улица " + Number(street + 1);
        // North-row houses face the street above them (even numbers), south-row ones the street below.
        const std::string number = Number(y < 40 ? 2 * position + 2 : 2 * position + 1);
        SetNames(house, streetName + ", " + number, number, streetName);
        SetCaptionStyle(house, {10, 11}, 8, Palette::HouseNumber);
    }

    void AddStreetSegments(int column, int row)
    {
        // Local coordinates, unlike m_x and m_y, because AddSegment applies P itself. A block adds
        // just its north and west sides; the neighbours or the closing loop of FillLargeLayers
        // supply the others.
        const TPoint corner{column * BlockPitch, row * BlockPitch};
        AddSegment(*m_layers.Streets, corner, BlockPitch, 0, row, column % 2 == 0, "Улица");
        AddSegment(*m_layers.Streets, corner, 0, BlockPitch, column, row % 2 == 0, "Линия");
    }

    void AddFurniture(int column, int row)
    {
        const int32_t stopPicture = (column + row) % 4 == 0 ? StopPicture::Tram : StopPicture::Bus;
        TMapObject& stop = AddSymbolRef(*m_layers.Stops, {m_x + 4, m_y + 44}, LibraryMark::BusStop, stopPicture, true);
        SetNames(stop, "ост. «Квартал " + m_quarter + "»");
        TMapObject& light = AddSymbolRef(*m_layers.Lights, {m_x + 6, m_y + 6}, LibraryMark::TrafficLight, 0, true);
        SetNames(light, "Светофор " + m_quarter);
        for (int i = 0; i < 3; ++i) {
            const int32_t picture = m_random.Chance(75) ? TreePicture::Leafy : TreePicture::Conifer;
            AddSymbolRef(*m_layers.Trees, {m_x + TreeXs[i], m_y + 52}, LibraryMark::Tree, picture, false);
        }
        TMapObject& own = *m_layers.Trees->Item(m_layers.Trees->Add(ObjectSymbolList));
        // The same two symbols in the same order as in the library, so TreePicture indexes fit
        // this list too.
        AddTreeSymbols(*own.PictList());
        own.SetPosition(m_x + TreeXs[3], m_y + 52);
        // The picture index travels in the top byte of the colour: 0 for leafy, 0x01000000 for
        // conifer.
        own.SetColor(int32_t(uint32_t(m_random.Chance(50) ? TreePicture::Leafy : TreePicture::Conifer) << 24));
        // Districts are 10 x 10 blocks, numbered row by row; the division rounds up so that a
        // partial district counts. With 25 blocks there are 3 per row, and row 12, column 23 falls
        // in 1 * 3 + 2 + 1 = 6.
        const int district = (row / 10) * ((m_blocks + 9) / 10) + column / 10 + 1;
        TMapObject& label = AddLabel(*m_layers.Labels, Box(30, 64, 48, 10), "кв. " + m_quarter, 8, Palette::LabelText);
        SetNames(label, "Квартал " + m_quarter, {}, "Район " + Number(district));
    }

    const TLargeLayers& m_layers;
    int m_blocks;
    TDemoRandom& m_random;
    int32_t m_x = 0, m_y = 0;
    std::string m_quarter;
};

}  // namespace

void FillLargeLayers(TMapPage& page, int blocks, TDemoRandom& random)
{
    // Braced initialisers run left to right, so the layers are created in this order, which must
    // match the LargeLayer indexes.
    const TLargeLayers layers{&NewLayer(page, "GROUND", "Территория"), &NewLayer(page, "YARDS", "Дворы"),
                              &NewLayer(page, "BUILDINGS", "Здания"),  &NewLayer(page, "STREETS", "Улицы"),
                              &NewLayer(page, "STOPS", "Остановки"),   &NewLayer(page, "LIGHTS", "Светофоры"),
                              &NewLayer(page, "TREES", "Деревья"),     &NewLayer(page, "LABELS", "Подписи")};
    // The ground overlaps the grid by 60 on each side: 10 blocks give a side of 1200 and a ground
    // of 1320.
    const int32_t side = blocks * BlockPitch;
    const TPoint corner = P(-60, -60);
    SetNames(AddRectangle(*layers.Ground, {corner.X, corner.Y, side + 120, side + 120}, Palette::Land), "Территория города");
    TBlockBuilder builder(layers, blocks, random);
    // Rows outside, columns inside: house indexes are computed as row * blocks + column.
    for (int row = 0; row < blocks; ++row)
        for (int column = 0; column < blocks; ++column) builder.Build(column, row);
    // The grid's east and south edges, which no block starts.
    for (int i = 0; i < blocks; ++i) {
        // Index `blocks` continues the numbering, so 10 blocks end with line and street 11.
        AddSegment(*layers.Streets, {side, i * BlockPitch}, 0, BlockPitch, blocks, true, "Линия");
        AddSegment(*layers.Streets, {i * BlockPitch, side}, BlockPitch, 0, blocks, true, "Улица");
    }
}

// The blocks' objects, the 2N closing segments and the ground: 10 blocks give 1600 + 20 + 1 =
// 1621.
int64_t LargeCityMapObjects(int blocks)
{
    const int64_t n = blocks;
    return ObjectsPerBlock * n * n + 2 * n + 1;
}

// For 10 blocks: 220 + 112 + 121 = 453. It must follow any change to what FillLargeNetworks
// appends.
int64_t LargeCityNetworkObjects(int blocks)
{
    const int64_t n = blocks;
    // Street graph 2N(N + 1) block sides; power: substation, trunk, N feeders, N² services;
    // water: trunk, N connectors, N mains, N² services.
    return 2 * n * (n + 1) + (2 + n + n * n) + (1 + 2 * n + n * n);
}

Ref<TMapDocument> MakeLargeCity(int blocks)
{
    // An unsupported size yields an empty Ref, which the caller has to check for.
    if (blocks < 1 || blocks > LargeCityMaxBlocks) return {};
    // The seed depends on nothing but the block count.
    TDemoRandom random(0x1A26EC17Full ^ uint64_t(blocks));
    auto document = MakeRef<TMapDocument>();
    FillDocumentParams(*document, "Большой город: " + Number(blocks) + " x " + Number(blocks) + " кварталов", 10000);
    // Both tables must still be empty here, since objects refer to their symbols by index.
    FillLibrary(*document->MapMarks());
    FillCommMarks(*document->CommMarks());
    TMapPage& page = NewPage(*document, CentreRadius, CentreDiscret, CentreLat0, CentreLon0, "LARGE",
                             "Город " + Number(blocks) + " x " + Number(blocks));
    FillLargeLayers(page, blocks, random);
    FillLargeNetworks(page, blocks);
    FillScriptData(document->ScriptData());
    // Comes after the last object is added, and takes the same generator as the layers.
    AssignGuids(*document, random);
    return document;
}

// The route ends are the first street's two end crossings, where the street graph has nodes.
TPoint LargeRouteFrom() { return P(0, 0); }
TPoint LargeRouteTo(int blocks) { return P(blocks * BlockPitch, 0); }

}  // namespace kartolo::demo
