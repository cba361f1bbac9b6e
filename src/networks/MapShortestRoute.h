#pragma once
// The shortest way between two nodes through the network levels, by A* on
// the straight-line distance to the end point.  It moves as the best-first
// search does: along an object node by node (a one-sided object only toward
// its last node) and over every link whatever its kind; a step costs its
// straight length.  Unlike the best-first search it remembers the nodes it
// has settled, so it ends on any street grid, however far apart the points.

#include <cstdint>
#include <vector>

namespace kartolo {

class TMapCommLevels;
class TMapCommNode;
class TMapTraceControl;

class TMapShortestRoute {
public:
    struct Step {
        TMapCommNode* Node = nullptr;
        // Reached by a link jump rather than along an object.
        bool ByLink = false;
    };

    // Up to `wanted` routes from `start` to a node at the end point, the
    // shortest first; after the first, each is searched with the steps into
    // nodes of the routes already found made dearer, and kept when it is new.
    // Empty when nothing leads there or the control cancels.
    static std::vector<std::vector<Step>> Find(TMapCommLevels* levels, TMapCommNode* start, TMapCommNode* end,
                                               int32_t wanted, TMapTraceControl* control);
};

}  // namespace kartolo
