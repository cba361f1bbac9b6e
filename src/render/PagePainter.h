#pragma once
// Painting a page into its view window, and rendering a map region into any
// surface for printing.

#include <cstdint>

#include "base/Canvas.h"
#include "render/PageContentJob.h"

namespace kartolo {

class TMapPage;
class TRenderCache;

// The content: background, every visible layer's objects in order at scale
// `Scale`, then the network levels.  Without a cache every object is
// visited; with one only those the indexes give for the view, which draws
// the same picture.
void DrawPage(const TMapPage& page, Canvas& canvas, int32_t ox, int32_t oy, int32_t w, int32_t h,
              TRenderCache* cache);

// The view of DrawPage: the page's scale as a float for the objects and as
// an integer for the networks.
TContentView PageContentView(const TMapPage& page, int32_t ox, int32_t oy, int32_t w, int32_t h);

// What a page paint draws over the content, in this order: the document's
// paint hook (the host's overlay), the grid, the compass; for the page's
// view origin and scale on a picture of w × h pixels.
void PaintDecorations(TMapPage& page, Canvas& picture, int32_t w, int32_t h);

// The whole view of the page's window composed off screen: the content,
// the document's paint hook, the grid, the compass; then one transfer to the
// window at the view rectangle.  Nothing without a window or with an empty
// view.
void PaintPage(TMapPage* page);

// The region whose top-left is (ox, oy) and whose width is `regionWidth` map
// units, drawn into w × h pixels of `target` at (x, y) on white, without
// background, grid, compass or overlay.  Nothing for a region width or pixel
// size of 0 or less.
void RenderRegion(const TMapPage& page, Canvas& target, int32_t ox, int32_t oy, int32_t regionWidth, int32_t w,
                  int32_t h, int32_t x, int32_t y, TRenderCache* cache);

}  // namespace kartolo
