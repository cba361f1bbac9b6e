#pragma once
// The window a page is painted into, as the page painter sees it.
//
// A paint composes the whole view on an off-screen picture that the window
// makes (so it is of the window's own kind and can be shown without
// conversion), then hands the finished picture back in one transfer: the
// window never shows a partly drawn map.  The map control implements this
// over its widget; tests and the command line use an off-screen window.

#include <cstdint>
#include <memory>

#include "base/Canvas.h"
#include "base/Geometry.h"

namespace kartolo {

class IViewWindow {
public:
    virtual ~IViewWindow() = default;

    // The client area in pixels.
    virtual TSize ClientSize() const = 0;
    // A fresh off-screen picture of width × height pixels for one paint.
    virtual std::unique_ptr<Canvas> CreatePicture(int32_t width, int32_t height) = 0;
    // Shows a picture made by CreatePicture with its top-left pixel at
    // (left, top) of the client area.  The picture is released afterwards.
    virtual void PresentPicture(const Canvas& picture, int32_t left, int32_t top) = 0;
    // Paints the page the window shows at once: a page that becomes current
    // is on the screen before anything else happens to it.
    virtual void PaintNow() = 0;
};

}  // namespace kartolo
