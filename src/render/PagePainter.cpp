/*
 * Composes whole pictures by running a TPageContentJob to its end without a yield. PaintPage draws
 * the content and then the decorations on an off-screen picture and presents it once, so the
 * window does not show a half-drawn page. RenderRegion uses the same job at a scale worked out
 * from the region's width and copies the result to the target.
 */
#include "render/PagePainter.h"

#include <memory>

#include "base/ViewWindow.h"
#include "model/MapDocument.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "networks/MapCommLevels.h"
#include "render/CommPainter.h"
#include "render/Compass.h"
#include "render/GridPainter.h"
#include "render/ObjectPainter.h"
#include "render/PageContentJob.h"
#include "render/RenderCache.h"
#include "render/RenderMath.h"

namespace kartolo {
namespace {

constexpr TColor White = 0xFFFFFF;

}  // namespace

void DrawPage(const TMapPage& page, Canvas& canvas, int32_t ox, int32_t oy, int32_t w, int32_t h,
              TRenderCache* cache)
{
    TPageContentJob(page, canvas, PageContentView(page, ox, oy, w, h), cache).Run();
}

TContentView PageContentView(const TMapPage& page, int32_t ox, int32_t oy, int32_t w, int32_t h)
{
    return {ox, oy, w, h, double(float(page.Scale())), page.Scale()};
}

void PaintDecorations(TMapPage& page, Canvas& picture, int32_t w, int32_t h)
{
    const TPoint origin = page.GetViewCoord();
    const TSize units = page.ViewSize();
    // Both the document and its hook are optional; without either the grid comes first.
    if (TMapDocument* document = page.Document(); document && document->GetPaintHook())
        document->GetPaintHook()(page, picture);
    DrawGrid(page, picture, TGridView{origin.X, origin.Y, w, h, units.Width, units.Height, page.Scale()});
    if (CompassSwitch()) {
        // The compass gets the latitude of the view's bottom edge at X = 0. The sum is made in 64
        // bits and clamped, as the origin may lie near the int32 limit.
        const float latitude = page.LinearToGeoCoord(0, ClampToInt32(int64_t(origin.Y) + units.Height)).Lat;
        DrawCompass(picture, w, h, latitude);
    }
}

void PaintPage(TMapPage* page)
{
    if (!page || !page->ViewWindow()) return;
    IViewWindow& window = *page->ViewWindow();
    const TViewRect& rect = page->ViewRect();
    if (rect.Width <= 0 || rect.Height <= 0) return;
    std::unique_ptr<Canvas> picture = window.CreatePicture(rect.Width, rect.Height);
    const TPoint origin = page->GetViewCoord();
    DrawPage(*page, *picture, origin.X, origin.Y, rect.Width, rect.Height, &TRenderCache::Shared());
    PaintDecorations(*page, *picture, rect.Width, rect.Height);
    window.PresentPicture(*picture, rect.Left, rect.Top);
}

void RenderRegion(const TMapPage& page, Canvas& target, int32_t ox, int32_t oy, int32_t regionWidth, int32_t w,
                  int32_t h, int32_t x, int32_t y, TRenderCache* cache)
{
    if (regionWidth <= 0 || w <= 0 || h <= 0) return;
    target.SetStretchMode(StretchMode::ColorOnColor);
    std::unique_ptr<Canvas> picture = target.CreateMemorySurface(w, h);
    // The job below is told not to fill a background, so the white has to be laid first.
    picture->FillRect(0, 0, w, h, White);
    // Width alone sets the scale: 333 pixels for 1000 units give 33.3 percent for objects and,
    // truncated, 33 for networks. The height only decides how far down the region reaches.
    const float d = float(double(w) * 100 / regionWidth);
    TPageContentJob(page, *picture, TContentView{ox, oy, w, h, d, TruncToInt32(d)}, cache, {}, 0, false).Run();
    target.CopySurface(*picture, x, y, w, h);
}

}  // namespace kartolo
