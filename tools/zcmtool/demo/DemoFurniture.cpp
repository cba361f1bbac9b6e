// Page 1 of the demo city: stops, traffic lights, trees, the legend and the
// labels.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "base/Cp1251.h"
#include "demo/DemoBuild.h"
#include "demo/DemoCentre.h"
#include "demo/DemoPalette.h"
#include "demo/DemoPlan.h"
#include "demo/DemoRandom.h"
#include "demo/DemoSymbols.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/Param.h"

namespace kartolo::demo {
namespace {

struct TPlace {
    TPoint At;  // local
    int32_t Picture;
    std::string_view Name;
};

bool Inside(TPoint p, TBox box)
{
    // All four edges count as inside: {736, 586, 136, 100} takes x from 736 to 872 and y from 586
    // to 686, both ends included.
    return p.X >= box.X && p.X <= box.X + box.Width && p.Y >= box.Y && p.Y <= box.Y + box.Height;
}

// Trees keep clear of the pond and of the alley through the park.
bool ClearOfParkFeatures(TPoint p)
{
    if (Inside(p, {736, 586, 136, 100})) return false;
    const TPoint alley[] = {{625, 490}, {740, 560}, {900, 560}, {975, 720}};
    for (size_t i = 0; i + 1 < std::size(alley); ++i) {
        const double ax = alley[i].X, ay = alley[i].Y, dx = alley[i + 1].X - ax, dy = alley[i + 1].Y - ay;
        // Projects the tree onto the alley's segment; clamping t measures to the nearer end when
        // the foot falls outside, not to the endless line. For (800, 575) and the segment from
        // (740, 560) to (900, 560), t is 0.375 and the distance 15, so the tree is dropped; at y
        // 576 the distance is 16 and it stays.
        const double t = std::clamp(((p.X - ax) * dx + (p.Y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        if (std::hypot(p.X - ax - t * dx, p.Y - ay - t * dy) < 16) return false;
    }
    return true;
}

// Nor do they stand behind the park's and the square's names, which the
// labels layer writes over them.  The boxes hold the text and the crowns of
// trees planted just below it.
bool ClearOfNames(TPoint p)
{
    return !Inside(p, {636, 676, 140, 56}) && !Inside(p, {1056, 848, 120, 48});
}

// Draws one number in either branch. The upper bounds given to Between are the last indexes of the
// two lists and have to follow when a list changes length.
std::string_view Species(int32_t picture, TDemoRandom& random)
{
    static constexpr std::string_view leafy[] = {"Липа", "Клён", "Берёза", "Дуб"};
    static constexpr std::string_view conifer[] = {"Ель", "Сосна"};
    return picture == TreePicture::Leafy ? leafy[random.Between(0, 3)] : conifer[random.Between(0, 1)];
}

// A tree that carries its own symbol list and shows one of its symbols.
void AddOwnTree(TMapObjects& layer, TPoint local, TDemoRandom& random)
{
    TMapObject& tree = *layer.Item(layer.Add(ObjectSymbolList));
    AddTreeSymbols(*tree.PictList());
    const TPoint at = P(local.X, local.Y);
    tree.SetPosition(at.X, at.Y);
    const int32_t picture = random.Chance(70) ? TreePicture::Leafy : TreePicture::Conifer;
    // The symbol's index goes into the top byte of the colour, with the low three bytes zero:
    // index 1 becomes 0x01000000.
    tree.SetColor(int32_t(uint32_t(picture) << 24));
    SetNames(tree, Species(picture, random));
}

void AddLibraryTree(TMapObjects& layer, TPoint local, TDemoRandom& random)
{
    const int32_t picture = random.Chance(80) ? TreePicture::Leafy : TreePicture::Conifer;
    TMapObject& tree = AddSymbolRef(layer, P(local.X, local.Y), LibraryMark::Tree, picture, false);
    SetNames(tree, Species(picture, random));
}

// Tries a tree at each grid point and hands those that pass the chance to plant, which may still
// refuse. The park's 330 by 234 with step 34 gives 10 columns and 7 rows, so 70 tries and about 60
// calls at 85 percent. Jitter can carry a tree that far outside the area. A step of 0 would never
// end.
void PlantGrid(TBox area, int32_t step, int32_t jitter, int32_t percent, TDemoRandom& random,
               const std::function<void(TPoint)>& plant)
{
    for (int32_t y = area.Y; y <= area.Y + area.Height; y += step)
        for (int32_t x = area.X; x <= area.X + area.Width; x += step) {
            // The braces fix the order of evaluation, x drawn before y; as plain function
            // arguments the draws could swap and the same seed give another map. A spot that then
            // fails the chance has still used both up.
            const TPoint p{x + random.Between(-jitter, jitter), y + random.Between(-jitter, jitter)};
            if (random.Chance(percent)) plant(p);
        }
}

// A label box about as large as its text, so culling keeps it while any of it shows.
TBox LabelBox(TPoint local, std::string_view text, int32_t size)
{
    // Counted in Cp1251, where a letter is one byte; the UTF-8 length would count each Cyrillic
    // letter twice.
    const auto letters = int32_t(Cp1251::FromUtf8(text).size());
    const TPoint at = P(local.X, local.Y);
    // Six tenths of the size per letter, multiplied before dividing to lose less to rounding:
    // "ЗАРЕЧЬЕ" at size 20 is 7 * 20 * 6 / 10 = 84 wide and 20 high.
    return {at.X, at.Y, letters * size * 6 / 10, size};
}

void AddDistrict(TMapObjects& layer, TPoint local, std::string_view caption, std::string_view name, int32_t size)
{
    TMapObject& label = AddLabel(layer, LabelBox(local, caption, size), caption, size, Palette::LabelText);
    SetNames(label, name);
    SetKey(label, "DISTRICT-" + std::to_string(layer.Count()));
}

}  // namespace

// Size 11 and colour 0x202020 below are also the plain look that ShowBusStops in the map's script
// restores, so the two must change together.
void AddStops(TMapObjects& layer)
{
    static const TPlace stops[] = {
        {{330, 424}, StopPicture::Bus, "ост. «Администрация»"},
        {{760, 462}, StopPicture::Bus, "ост. «Парк Победы»"},
        {{1150, 424}, StopPicture::Bus, "ост. «Улица Чехова»"},
        {{612, 300}, StopPicture::Tram, "ост. «Гагаринская»"},
        {{612, 620}, StopPicture::Tram, "ост. «Пушкинская»"},
        {{612, 1132}, StopPicture::Bus, "ост. «Заречье»"},
    };
    for (const TPlace& place : stops) {
        TMapObject& stop = AddSymbolRef(layer, P(place.At.X, place.At.Y), LibraryMark::BusStop, place.Picture, true);
        SetNames(stop, place.Name, place.Name);
        // Constant size: the offset and the height are pixels.
        SetCaptionStyle(stop, {16, 0}, 11, 0x202020);
    }
}

void AddTrafficLights(TMapObjects& layer)
{
    static const TPlace lights[] = {
        {{208, 430}, 0, "Светофор: ул. Ленина — ул. Садовая"},
        {{608, 428}, 0, "Светофор: ул. Ленина — пр. Мира"},
        {{1008, 430}, 0, "Светофор: ул. Ленина — ул. Чехова"},
        {{610, 128}, 0, "Светофор: ул. Гагарина — пр. Мира"},
    };
    for (const TPlace& place : lights) {
        TMapObject& light =
            AddSymbolRef(layer, P(place.At.X, place.At.Y), LibraryMark::TrafficLight, place.Picture, true);
        SetNames(light, place.Name);
    }
}

void AddTrees(TMapObjects& layer, TDemoRandom& random)
{
    // The three grids and the row after them draw from one generator in turn, so a change to this
    // grid can also alter the trees planted later.
    PlantGrid({640, 488, 330, 234}, 34, 6, 85, random, [&](TPoint p) {
        if (ClearOfParkFeatures(p) && ClearOfNames(p)) AddOwnTree(layer, p, random);
    });
    PlantGrid({1030, 780, 240, 112}, 40, 5, 80, random, [&](TPoint p) {
        if (ClearOfNames(p)) AddOwnTree(layer, p, random);
    });
    // Too far east for the pond, the alley or the names, so nothing is checked.
    PlantGrid({1318, 770, 250, 140}, 45, 8, 70, random, [&](TPoint p) { AddLibraryTree(layer, p, random); });
    for (int32_t x : {20, 60, 100, 140, 180, 640, 680, 720, 760, 800, 840, 880, 920, 960})
        AddLibraryTree(layer, {x, 900}, random);
}

void AddLegend(TMapObjects& layer)
{
    // The id the layer's first user parameter is expected to get; one added ahead of "Эмблема"
    // would break the match with SetBytes below.
    constexpr int32_t emblemId = 100000;
    layer.AddUserParam(Text("Эмблема"), ParamPicture);

    // A compass rose: a ring with an arrow pointing north.
    constexpr int32_t side = 64;
    TMapObject& compass = *layer.Item(layer.Add(ObjectBitmap));
    const TPoint at = P(1522, 64);
    compass.SetPosition(at.X, at.Y);
    // 31.5 is the middle of pixels 0 to 63, which keeps the drawing symmetrical. The arrow widens
    // by 0.3 a row on either side: at y 6 it covers x 31 and 32, at y 40 x 21 to 42.
    compass.SetBitmap(side, side, Raster(side, side, [](int x, int y) {
        const double r = std::hypot(x - 31.5, y - 31.5);
        const bool ring = r >= 27 && r <= 30.5;
        const bool arrow = y >= 6 && y <= 40 && std::abs(x - 31.5) <= (y - 6) * 0.3 + 0.5;
        const bool shaft = y > 40 && y <= 56 && std::abs(x - 31.5) <= 1.5;
        return ring || arrow || shaft;
    }));
    compass.SetColor(0x303030);
    SetNames(compass, "Роза ветров", "С");
    SetCaptionStyle(compass, {27, -16}, 14, 0x303030);
    compass.Params()->SetBytes(emblemId, BmpImage(16, 16, [](int x, int y) {
        const bool cross = (x >= 7 && x <= 8) || (y >= 6 && y <= 7);
        const bool border = x == 0 || x == 15 || y == 0 || y == 15;
        return border ? 0x000000 : cross ? 0x00D7FF : 0xA05000;
    }));

    const std::vector<TPoint> bar = P(std::vector<TPoint>{{1400, 114}, {1400, 120}, {1500, 120}, {1500, 114}});
    TMapObject& scale = AddLine(layer, bar, 2, 0x000000);
    SetNames(scale, "Масштабная линейка", "100 м");
    SetCaptionStyle(scale, {38, 8}, 10, 0x000000);
}

void AddLabels(TMapObjects& layer)
{
    AddDistrict(layer, {220, 812}, "ЦЕНТРАЛЬНЫЙ РАЙОН", "Центральный район", 22);
    AddDistrict(layer, {820, 1128}, "ЗАРЕЧЬЕ", "Заречье", 20);
    struct TText {
        TPoint At;
        std::string_view Text;
        int32_t Size, Color, Orientation;
    };
    // The park's and the square's names lie in the boxes of ClearOfNames, which must move with
    // them.
    static const TText texts[] = {
        {{150, 1010}, "р. Серебрянка", 18, 0xA06020, -30},
        {{660, 690}, "Парк Победы", 14, 0x205020, 0},
        {{1080, 860}, "Сквер Чехова", 12, 0x205020, 0},
        {{1330, 190}, "Стройплощадка", 10, 0x404040, 0},
    };
    for (const TText& text : texts) {
        TMapObject& label =
            AddLabel(layer, LabelBox(text.At, text.Text, text.Size), text.Text, text.Size, text.Color,
                     text.Orientation);
        SetNames(label, text.Text);
    }
}

}  // namespace kartolo::demo
