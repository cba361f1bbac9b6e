#pragma once
// A document with one page, its network levels and a network symbol list,
// and shorthands for building small networks by hand.

#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "base/Geometry.h"
#include "model/MapDocument.h"
#include "model/MapMarks.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "networks/MapComm.h"
#include "networks/MapCommLevels.h"
#include "networks/MapComms.h"

namespace kartolo::test {

struct CommFixture {
    Ref<TMapDocument> doc = MakeRef<TMapDocument>();
    TMapPage* page = nullptr;
    TMapCommLevels* levels = nullptr;

    CommFixture()
    {
        page = doc->Pages()->Page(doc->Pages()->Add());
        levels = page->CommLevels();
    }

    TMapComms* Level(int index)
    {
        while (levels->Count() <= index) levels->Add();
        return levels->Layer(index);
    }

    // A line object through the points, appended to `level`.
    TMapComm* Line(int level, std::initializer_list<TPoint> points)
    {
        TMapComms* comms = Level(level);
        TMapComm* object = comms->CommObject(comms->Add());
        for (const TPoint& p : points) object->AddNode(p.X, p.Y);
        return object;
    }

    // A symbol made of one rectangle figure from (x1, y1) to (x2, y2).
    int RectangleSymbol(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        TMapMarks* marks = doc->CommMarks();
        const int index = marks->Add();
        marks->Item(index)->AddFigure(FigureRectangle, x1, y1, x2, y2, 0, 0, 0, 0, 0, 0, 1);
        return index;
    }

    // A symbol object: MarkIndex first, so that node 0 is its anchor.
    TMapComm* Symbol(int level, int mark, std::initializer_list<TPoint> points)
    {
        TMapComms* comms = Level(level);
        TMapComm* object = comms->CommObject(comms->Add());
        object->SetMarkIndex(mark);
        for (const TPoint& p : points) object->AddNode(p.X, p.Y);
        return object;
    }
};

// Links of a node as (level, object, node, kind) tuples, for readable failures.
inline std::vector<std::tuple<int, int, int, int>> LinksOf(const TMapCommNode* node)
{
    std::vector<std::tuple<int, int, int, int>> links;
    for (const TMapCommLink& l : node->Links()) links.emplace_back(l.LinkLevel, l.LinkObject, l.LinkNode, l.LinkKind);
    return links;
}

}  // namespace kartolo::test
