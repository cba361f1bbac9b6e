#pragma once
// Drawing the network levels of a page: lines (solid or as a chain of a fill
// symbol) with their source and bound-node markers, symbol objects, and
// captions laid along a reference segment.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/Canvas.h"
#include "base/Geometry.h"

namespace kartolo {

class TMapComm;
class TMapComms;
class TMapCommLevels;
class TRenderCache;

inline constexpr TColor SourceActiveColor = 0x0000FF;
inline constexpr TColor SourcePassiveColor = 0x00005F;
inline constexpr TColor BoundActiveColor = 0x00FF00;
inline constexpr TColor BoundPassiveColor = 0x005F00;
inline constexpr int32_t NodeMarkerRadius = 5;

class TMapCommNode;

// Whether the object is drawn at scale s as a plain line: one solid pen
// along its nodes and the node markers, no chain of a symbol, no caption.
bool DrawnAsPlainLine(const TMapComm& object, int32_t s);
// Whether a node carries a marker (a source, or a bound node bound to no layer).
bool HasNodeMarker(const TMapCommNode& node);
// Whether the object's box meets the view (the culling of DrawCommObject).
bool CommInView(const TMapComm& object, int32_t ox, int32_t oy, int32_t s, int32_t w, int32_t h);

// Every level that is Visible and not Hidden, in level order, draws its
// objects in order.  With a cache, only the objects its index gives for the
// view are looked at; the picture is the same.
void DrawCommLevels(const TMapCommLevels& levels, Canvas& canvas, int32_t ox, int32_t oy, int32_t s, int32_t w,
                    int32_t h, TRenderCache* cache);

// One object; false when it was culled or has too few nodes.
bool DrawCommObject(const TMapComm& object, Canvas& canvas, int32_t ox, int32_t oy, int32_t s, int32_t w,
                    int32_t h);
// The same where the pixels of `wanted` are concerned (none: the whole
// view); a plain solid line leaves out its segments that cannot reach them.
bool DrawCommObject(const TMapComm& object, Canvas& canvas, int32_t ox, int32_t oy, int32_t s, int32_t w,
                    int32_t h, std::span<const TBox> wanted);

// Fetches the records that the objects a few places after `k` in
// `candidates` will be drawn from, so that their loads overlap the drawing.
void PrefetchCommAhead(const TMapComms& level, std::span<const int32_t> candidates, size_t k);

}  // namespace kartolo
