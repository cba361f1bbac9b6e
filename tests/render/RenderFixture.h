#pragma once
// A document with one page and one layer, a symbol library, and shorthands
// for building objects and reading back what a RecordingCanvas saw.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/RecordingCanvas.h"
#include "model/MapDocument.h"
#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"

namespace kartolo::test {

struct RenderMap {
    Ref<TMapDocument> doc = MakeRef<TMapDocument>();
    TMapPage* page = nullptr;
    TMapObjects* layer = nullptr;

    RenderMap()
    {
        page = doc->Pages()->Page(doc->Pages()->Add());
        layer = page->Layer(page->AddLayer());
    }

    TMapObject* Add(int32_t type, TMapObjects* into = nullptr)
    {
        TMapObjects* target = into ? into : layer;
        return target->Item(target->Add(type));
    }

    TMapObject* Polyline(std::initializer_list<TPoint> points, uint8_t lineWidth, TColor color)
    {
        TMapObject* o = Add(ObjectPolyline);
        for (const TPoint& p : points) o->AddTop(p.X, p.Y);
        o->SetLineWidth(lineWidth);
        o->SetColor(color);
        return o;
    }

    TMapObject* Bitmap(int32_t x, int32_t y, int32_t width, int32_t height, TColor color, TMapObjects* into = nullptr)
    {
        TMapObject* o = Add(ObjectBitmap, into);
        o->SetBitmap(width, height, std::vector<uint8_t>(TMonoBits::RowBytes(width) * size_t(height), 0xA5));
        o->SetPosition(x, y);
        o->SetColor(color);
        return o;
    }

    // A symbol list object of the library whose symbols are single rectangles
    // from (0, 0) to the given corners; returns its library index.
    int LibrarySymbolList(std::initializer_list<TPoint> corners, bool constSize = false)
    {
        TMapObjects* marks = doc->MapMarks();
        const int index = marks->Add(ObjectSymbolList);
        TMapObject* list = marks->Item(index);
        for (const TPoint& c : corners)
            list->PictList()->Item(list->PictList()->Add())->AddFigure(FigureRectangle, 0, 0, c.X, c.Y, 0, 0, 0, 0,
                                                                       0x0000FF, 0x00FF00, 1);
        list->SetColor(0);
        list->SetConstSize(constSize);
        return index;
    }
};

// Describe() of the calls of one kind.
inline std::vector<std::string> Calls(const RecordingCanvas& canvas, CanvasOp op)
{
    std::vector<std::string> lines;
    for (const TCanvasCall& call : canvas.CallsOf(op)) lines.push_back(call.Describe());
    return lines;
}

// A symbol of one figure.
inline Ref<TMapMark> OneFigureSymbol(const TMarkFigure& figure)
{
    Ref<TMapMark> mark = MakeRef<TMapMark>(nullptr);
    mark->AddFigure(figure);
    return mark;
}

}  // namespace kartolo::test
