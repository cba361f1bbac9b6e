// Page 2 of the demo city, "Окрестности": the country around Серебрянск at
// five metres per map unit.  The centre of page 1 lies at Q(0, 0); its
// district fills the box Q(-160, -120) .. Q(160, 128).

#include <vector>

#include "demo/DemoBuild.h"
#include "demo/DemoPalette.h"
#include "demo/DemoParts.h"
#include "demo/DemoSymbols.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"

namespace kartolo::demo {
namespace {

constexpr int32_t Forest = 0x80C090;
constexpr int32_t Built = 0xB8C0C8;
constexpr int32_t Water = Palette::Water;
// Country roads stand out from the pale ground even when the page is zoomed out.
constexpr int32_t Road = 0x3C9CE8;

// Offsets grow east and south, as the northern road's negative y shows. The shift puts the
// district's corner Q(-160, -120) at (-5166, 5440).
constexpr TPoint Q(int32_t dx, int32_t dy) { return {-5006 + dx, 5560 + dy}; }

std::vector<TPoint> Qs(std::initializer_list<TPoint> relative)
{
    std::vector<TPoint> points;
    for (const TPoint& p : relative) points.push_back(Q(p.X, p.Y));
    return points;
}

void Name(TMapObject& object, std::string_view name, std::string_view owner = {})
{
    SetNames(object, name, {}, owner);
}

void AddGround(TMapObjects& layer)
{
    // The rectangle is a corner plus a size, so it spans Q(-3600, -3400) to Q(3600, 3400), 36 by
    // 34 km, and encloses the outermost railway ends at x = -3500 and 3500.
    const TPoint corner = Q(-3600, -3400);
    Name(AddRectangle(layer, {corner.X, corner.Y, 7200, 6800}, Palette::Land), "Окрестности Серебрянска");
}

// The corner lists don't repeat their first point, unlike the ring road, which is a line and has
// to close itself. The ring crosses the northern forest at (0, -1400), so the forests need a layer
// below the roads.
void AddForests(TMapObjects& layer)
{
    Name(AddArea(layer, Qs({{-600, -2300}, {400, -2500}, {1400, -2100}, {1500, -1200}, {600, -900}, {-400, -1100}}),
                 Forest, LibraryMark::Dots, 0x306030),
         "Северный лес");
    Name(AddArea(layer, Qs({{1600, 200}, {2500, 100}, {2800, 800}, {2400, 1500}, {1700, 1300}}), Forest,
                 LibraryMark::Dots, 0x306030),
         "Сосновый бор");
    Name(AddArea(layer, Qs({{-2600, -1600}, {-1900, -1700}, {-1700, -1000}, {-2300, -800}}), 0xB8C8A0,
                 LibraryMark::Hatching, 0x708060),
         "Болото Мшистое");
}

// Page 1's local point (x, y) lies at Q((x - 800) / 5, (y - 600) / 5). The river's vertex (-160,
// 86) is thus local (0, 1030), between the embankment street at 940 and Заречная at 1160.
void AddWaters(TMapObjects& layer)
{
    // The river runs through page 1's centre where its area lies there.
    TMapObject& river = AddLine(layer,
                                Qs({{-3194, -260},
                                    {-2394, 240},
                                    {-1494, -60},
                                    {-794, 190},
                                    {-160, 86},
                                    {-40, 90},
                                    {40, 83},
                                    {160, 88},
                                    {806, 340},
                                    {1506, 40},
                                    {2406, 540},
                                    {3206, 340}}),
                                14, Water);
    SetNames(river, "р. Серебрянка", "р. Серебрянка");
    SetCaptionStyle(river, {1200, 180}, 24, 0xA06020, 0);
    Name(AddArea(layer, Qs({{1900, -420}, {2100, -460}, {2250, -330}, {2200, -150}, {2000, -120}, {1870, -250}}),
                 Water),
         "оз. Круглое");
}

void AddBuiltUp(TMapObjects& layer)
{
    Name(AddArea(layer,
                 Qs({{-1100, -700}, {-300, -1000}, {800, -800}, {1200, -100}, {1000, 700}, {200, 1000},
                     {-800, 800}, {-1300, 100}}),
                 Built),
         "г. Серебрянск");
    // Page 1 measures 1600 by 1240 m, which at five metres per unit is 320 by 248. The district
    // lies wholly inside the town's area, so it has to be added after it to stay visible.
    Name(AddRectangle(layer, {Q(-160, -120).X, Q(-160, -120).Y, 320, 248}, 0xA0A8B0), "Центральный район",
         "г. Серебрянск");
    Name(AddArea(layer, Qs({{1600, -1500}, {2100, -1450}, {2050, -1150}, {1650, -1200}}), Built), "пос. Лесной");
    Name(AddArea(layer, Qs({{-2300, 1300}, {-1900, 1320}, {-1950, 1600}, {-2280, 1580}}), Built), "д. Ивановка");
    Name(AddArea(layer, Qs({{2200, 1600}, {2500, 1620}, {2480, 1850}, {2220, 1830}}), Built), "д. Сосновка");
}

void AddRoads(TMapObjects& layer)
{
    // An octagon of radius 1400: 990 is 1400 * cos 45°, rounded. The first vertex comes again at
    // the end to close the line.
    TMapObject& ring = AddLine(layer,
                               Qs({{0, -1400}, {990, -990}, {1400, 0}, {990, 990}, {0, 1400}, {-990, 990},
                                   {-1400, 0}, {-990, -990}, {0, -1400}}),
                               8, Road);
    SetNames(ring, "Кольцевая автодорога", "Кольцевая автодорога");
    // Angles are tenths of a degree, counter-clockwise when positive. The north-eastern quarter
    // falls 1400 over 1400, hence -450.
    SetCaptionStyle(ring, {1600, 120}, 20, Palette::StreetText, -450);
    struct TRoad {
        TPoint From, To;
        std::string_view Name;
        TPoint Caption;
        int32_t Orientation;
    };
    // Each From is one of the ring's vertices, so the roads meet it exactly; resizing the ring
    // means moving these too. The northern road climbs 1800 over 300, about 80.5°, hence 805.
    static const TRoad roads[] = {
        {{0, -1400}, {300, -3200}, "Северное шоссе", {-12, 1300}, 805},
        {{-1400, 0}, {-3300, 200}, "Западное шоссе", {500, -20}, 60},
        {{0, 1400}, {-200, 3200}, "Южное шоссе", {188, 200}, 960},
        {{1400, 0}, {3300, -300}, "Восточное шоссе", {700, 150}, 90},
    };
    for (const TRoad& road : roads) {
        const TPoint tops[] = {Q(road.From.X, road.From.Y), Q(road.To.X, road.To.Y)};
        TMapObject& line = AddLine(layer, tops, 6, Road);
        SetNames(line, road.Name, road.Name, "Кольцевая автодорога");
        SetCaptionStyle(line, road.Caption, 18, Palette::StreetText, road.Orientation);
    }
}

void AddRailway(TMapObjects& layer)
{
    // The two middle vertices sit on the district's west and east sides, just inside its northern
    // edge at -120.
    TMapObject& railway = AddLine(layer, Qs({{-3500, -1200}, {-160, -109}, {160, -115}, {3500, -1500}}), 2, 0,
                                  LibraryMark::Railway);
    SetNames(railway, "Ж/д ветка Северная");
    Name(AddSymbolRef(layer, Q(2230, 1560), LibraryMark::BusStop, StopPicture::Bus, true), "ост. «Сосновка»",
         "д. Сосновка");
}

void AddLabels(TMapObjects& layer)
{
    struct TText {
        TPoint At;
        std::string_view Text;
        int32_t Size;
    };
    static const TText texts[] = {
        {{-420, -560}, "г. СЕРЕБРЯНСК", 48}, {{1580, -1560}, "пос. Лесной", 20}, {{-2320, 1620}, "д. Ивановка", 20},
        {{2200, 1870}, "д. Сосновка", 20},   {{-200, -1800}, "Северный лес", 26}, {{1800, 600}, "Сосновый бор", 26},
        {{-2600, -1680}, "Болото Мшистое", 18},
    };
    for (const TText& text : texts) {
        const TPoint at = Q(text.At.X, text.At.Y);
        // The length is that of Text's result, not of the source literal. Multiplying comes first
        // because 6 / 10 alone would be 0: 12 characters at size 26 give 12 * 26 * 6 / 10 = 187.
        const int32_t width = int32_t(Text(text.Text).size()) * text.Size * 6 / 10;
        Name(AddLabel(layer, {at.X, at.Y, width, text.Size}, text.Text, text.Size, 0x404040), text.Text);
    }
}

}  // namespace

// Layers are stacked in call order: the ground covers the whole page and must come first, roads
// cross over the river, and labels come last so that nothing hides them.
void FillOutskirts(TMapPage& page)
{
    AddGround(NewLayer(page, "GROUND", "Территория"));
    AddForests(NewLayer(page, "FOREST", "Леса"));
    AddBuiltUp(NewLayer(page, "BUILT", "Застройка"));
    // Above the town, so the river shows where it runs through it.
    AddWaters(NewLayer(page, "WATER", "Водоёмы"));
    AddRoads(NewLayer(page, "ROADS", "Дороги"));
    AddRailway(NewLayer(page, "RAILWAY", "Железная дорога"));
    AddLabels(NewLayer(page, "LABELS", "Подписи"));
}

}  // namespace kartolo::demo
