/*
 * Draws the demo's symbols and fill patterns from code. Patterns are pixel functions rasterised
 * into one tile, while symbols are lines, boxes and triangles appended to a mark, later figures
 * over earlier ones. FillLibrary hands each symbol list to a filler function, and FillCommMarks
 * fills a separate set for the networks. Positions in both collections follow call order, so new
 * entries belong at the end if existing indices are to hold.
 */
#include "demo/DemoSymbols.h"

#include <string_view>

#include "demo/DemoBuild.h"
#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"

namespace kartolo::demo {
namespace {

// Stands for no pen or no brush; it has to lie outside the colours, since 0 is black.
constexpr int32_t None = -1;
constexpr int32_t Black = 0x000000;
constexpr int32_t White = 0xFFFFFF;
constexpr int32_t PipeBlue = 0x800000;
constexpr int32_t PowerOrange = 0x0060C0;

TMapMark& NewMark(TMapMarks& marks, std::string_view key, std::string_view name)
{
    TMapMark& mark = *marks.Item(marks.Add());
    mark.Params()->SetText(MarkParam::Key, Text(key));
    mark.Params()->SetText(MarkParam::Name, Text(name));
    return mark;
}

// A line has no interior, hence no brush. The four zeros are coordinates it doesn't need; Triangle
// puts its third corner in the first two.
void Line(TMapMark& mark, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t pen, int32_t width)
{
    mark.AddFigure(FigureLine, x1, y1, x2, y2, 0, 0, 0, 0, pen, None, width);
}

void Box(TMapMark& mark, int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t pen, int32_t brush,
         int32_t width = 1)
{
    mark.AddFigure(kind, x1, y1, x2, y2, 0, 0, 0, 0, pen, brush, width);
}

void Triangle(TMapMark& mark, TPoint a, TPoint b, TPoint c, int32_t pen, int32_t brush)
{
    mark.AddFigure(FigureTriangle, a.X, a.Y, b.X, b.Y, c.X, c.Y, 0, 0, pen, brush, 1);
}

// ---- library ---------------------------------------------------------------

void AddPattern(TMapObjects& library, std::string_view name, int32_t width, int32_t height,
                bool (*pixel)(int x, int y))
{
    TMapObject& pattern = *library.Item(library.Add(ObjectBitmap));
    pattern.SetBitmap(width, height, Raster(width, height, pixel));
    SetNames(pattern, name);
}

// A symbol list object of the library, showing its first symbol.
void AddSymbolList(TMapObjects& library, std::string_view name, void (*fill)(TMapMarks& marks))
{
    TMapObject& list = *library.Item(library.Add(ObjectSymbolList));
    SetNames(list, name);
    fill(*list.PictList());
    list.SetColor(0);
}

void AddStopSymbols(TMapMarks& marks)
{
    TMapMark& bus = NewMark(marks, "BUS", "Автобус");
    Box(bus, FigureRectangle, 0, 0, 14, 12, Black, 0x00D7FF);
    Line(bus, 3, 10, 7, 2, Black, 1);
    Line(bus, 7, 2, 11, 10, Black, 1);
    Line(bus, 5, 7, 9, 7, Black, 1);
    Line(bus, 7, 12, 7, 20, 0x404040, 2);

    TMapMark& tram = NewMark(marks, "TRAM", "Трамвай");
    Box(tram, FigureRectangle, 0, 0, 14, 12, 0x0000C0, White);
    Line(tram, 3, 3, 11, 3, 0x0000C0, 1);
    Line(tram, 7, 3, 7, 10, 0x0000C0, 1);
    Line(tram, 7, 12, 7, 20, 0x404040, 2);
}

void AddTrafficLightSymbol(TMapMarks& marks)
{
    TMapMark& light = NewMark(marks, "LIGHT", "Светофор");
    // The lamps are six units across at y = 1, 7 and 13, which leaves a margin of one all round in
    // the 8 x 20 case. The case is added first, or it would cover them.
    Box(light, FigureRectangle, 0, 0, 8, 20, Black, 0x202020);
    Box(light, FigureEllipse, 1, 1, 7, 7, None, 0x0000FF);
    Box(light, FigureEllipse, 1, 7, 7, 13, None, 0x00D0FF);
    Box(light, FigureEllipse, 1, 13, 7, 19, None, 0x00C000);
}

void AddRailwaySymbols(TMapMarks& marks)
{
    // The pitch of the decoration is the extent, 20 x 8: black and white
    // dashes four units thick, centred on the line.
    TMapMark& rail = NewMark(marks, "RAIL", "Железная дорога");
    Box(rail, FigureRectangle, 0, 2, 10, 6, Black, Black);
    Box(rail, FigureRectangle, 10, 2, 20, 6, Black, White);

    TMapMark& tram = NewMark(marks, "TRAMWAY", "Трамвайные пути");
    Line(tram, 0, 2, 12, 2, 0x606060, 1);
    Line(tram, 0, 6, 12, 6, 0x606060, 1);
    Line(tram, 3, 1, 3, 7, 0x606060, 1);
}

// A tile repeats without a seam only if the test's period fits its size. This one lights one pixel
// per row, from (7, 0) down to (0, 7), in 8 x 8.
bool Hatching(int x, int y) { return (x + y) % 8 == 7; }
bool Dots(int x, int y) { return (x % 8 == 1 && y % 8 == 1) || (x % 8 == 5 && y % 8 == 5); }
// Mortar rows are y = 3 and 7; the upright joints stand at x = 0 in the upper course and x = 8 in
// the lower, so the bond needs a tile 16 wide.
bool Bricks(int x, int y) { return y % 4 == 3 || (y < 4 ? x % 16 == 0 : x % 16 == 8); }

}  // namespace

void AddTreeSymbols(TMapMarks& marks)
{
    TMapMark& leafy = NewMark(marks, "LEAFY", "Лиственное");
    // The trunk goes in first and reaches up to y = 9, so the crown, which ends at 11, covers its
    // top.
    Box(leafy, FigureRectangle, 5, 9, 7, 14, None, 0x1F4F7F);
    Box(leafy, FigureEllipse, 0, 0, 12, 11, 0x206020, 0x40A040);

    TMapMark& conifer = NewMark(marks, "CONIFER", "Хвойное");
    Box(conifer, FigureRectangle, 5, 11, 7, 14, None, 0x1F4F7F);
    Triangle(conifer, {6, 0}, {0, 12}, {12, 12}, 0x205020, 0x307030);
}

void FillLibrary(TMapObjects& library)
{
    AddPattern(library, "Штриховка", 8, 8, Hatching);
    AddPattern(library, "Точки", 8, 8, Dots);
    AddPattern(library, "Кирпич", 16, 8, Bricks);

    AddSymbolList(library, "Остановка", AddStopSymbols);
    AddSymbolList(library, "Дерево", AddTreeSymbols);
    AddSymbolList(library, "Светофор", AddTrafficLightSymbol);
    AddSymbolList(library, "Железная дорога", AddRailwaySymbols);
}

void FillCommMarks(TMapMarks& marks)
{
    // The two triangles meet tip to tip at (h, h), the middle of the square. The loop's order puts
    // the open valve before the closed one.
    const int32_t v = ValveSide, h = ValveSide / 2;
    for (int32_t brush : {White, PipeBlue}) {
        const bool open = brush == White;
        TMapMark& valve = NewMark(marks, open ? "VALVE_OPEN" : "VALVE_CLOSED",
                                  open ? "Задвижка открыта" : "Задвижка закрыта");
        Triangle(valve, {0, 0}, {0, v}, {h, h}, PipeBlue, brush);
        Triangle(valve, {v, 0}, {v, v}, {h, h}, PipeBlue, brush);
    }

    TMapMark& pump = NewMark(marks, "PUMP", "Насос");
    Box(pump, FigureEllipse, 0, 0, PumpSide, PumpSide, PipeBlue, White);
    Triangle(pump, {5, 3}, {5, 13}, {14, 8}, None, PipeBlue);

    TMapMark& transformer = NewMark(marks, "TRANSFORMER", "Трансформатор");
    // With no brush, neither circle can cover the other's outline. Each is TransformerHeight
    // across, one flush left and the other flush with TransformerWidth.
    Box(transformer, FigureEllipse, 0, 0, TransformerHeight, TransformerHeight, PowerOrange, None, 2);
    Box(transformer, FigureEllipse, TransformerWidth - TransformerHeight, 0, TransformerWidth, TransformerHeight,
        PowerOrange, None, 2);

    TMapMark& chain = NewMark(marks, "CABLE", "Кабельная линия");
    // Both ends are at y = 3, so copies laid end to end join into one unbroken wave with a period
    // of 12.
    Line(chain, 0, 3, 3, 0, PowerOrange, 1);
    Line(chain, 3, 0, 9, 6, PowerOrange, 1);
    Line(chain, 9, 6, 12, 3, PowerOrange, 1);
}

}  // namespace kartolo::demo
