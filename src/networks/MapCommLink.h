#pragma once
// A link record: one direction of a connection from a node to a node of
// another (or the same) network object, addressed by three indices within the
// owning TMapCommLevels.  Joining two nodes writes one record on each side.

#include <cstdint>

namespace kartolo {

enum CommLinkKind : int32_t {
    LinkPlain = 0,
    // The node passes activity along its object only while the target is active.
    LinkCondition = 1,
    // Activity is pushed into the target even when it is already in the work list.
    LinkFeed = 2,
};

struct TMapCommLink {
    int32_t LinkLevel = 0;
    int32_t LinkObject = 0;
    int32_t LinkNode = 0;
    int32_t LinkKind = LinkPlain;
    friend bool operator==(const TMapCommLink&, const TMapCommLink&) = default;
};

// How a level, object or node list changed at an index, for the links that
// address it: one item came in (later items move up), one went (links to it
// go, later items move down), or only the links to the item are dropped.
enum class LinkChange { Inserted, Deleted, Unlinked };

// Size of a link record in a node chunk.
inline constexpr int CommLinkBytes = 16;

}  // namespace kartolo
