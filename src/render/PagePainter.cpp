#include "render/PagePainter.h"

#include <memory>
#include <vector>

#include "base/ViewWindow.h"
#include "model/MapDocument.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "networks/MapCommLevels.h"
#include "render/CommPainter.h"
#include "render/Compass.h"
#include "render/GridPainter.h"
#include "render/ObjectPainter.h"
#include "render/RenderCache.h"
#include "render/RenderMath.h"

namespace kartolo {
namespace {

constexpr TColor White = 0xFFFFFF;

// Drawing a big view is bound by memory: every object, its vertices and its
// parameter values sit in blocks of their own.  Fetching them a few objects
// ahead, one level of indirection per step, lets the loads overlap the
// drawing instead of stalling it.
constexpr size_t ObjectAhead = 12, DataAhead = 8, ValuesAhead = 4;

void Prefetch(const void* p, size_t bytes)
{
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(static_cast<const char*>(p) + at);
}

void DrawCandidates(const TMapObjects& layer, const std::vector<int32_t>& candidates, Canvas& canvas, int32_t ox,
                    int32_t oy, double d, int32_t w, int32_t h)
{
    const size_t n = candidates.size();
    for (size_t k = 0; k < n; ++k) {
        if (k + ObjectAhead < n) Prefetch(layer.Item(candidates[k + ObjectAhead]), sizeof(TMapObject));
        if (k + DataAhead < n) {
            const TMapObject* ahead = layer.Item(candidates[k + DataAhead]);
            if (!ahead->Tops().empty()) __builtin_prefetch(ahead->Tops().data());
            __builtin_prefetch(ahead->Params());
        }
        if (k + ValuesAhead < n) {
            const TObjectParam* params = layer.Item(candidates[k + ValuesAhead])->Params();
            if (params && params->Count() > 0) Prefetch(params->ValueAt(0), 2 * sizeof(TParamValue));
        }
        DrawObject(*layer.Item(candidates[k]), canvas, ox, oy, d, w, h);
    }
}

// The side below which an object cannot reach 2 pixels at scale d (the
// index may leave such objects out; the size test would skip them anyway).
int64_t MinVisibleSide(double d)
{
    if (!(d > 0)) return 0;
    const double side = std::floor(200.0 / d);
    return side >= 9.0e18 ? INT64_MAX : int64_t(side);
}

void DrawLayers(const TMapPage& page, Canvas& canvas, int32_t ox, int32_t oy, double d, int32_t w, int32_t h,
                TRenderCache* cache)
{
    static thread_local std::vector<int32_t> candidates;
    const bool indexed = cache && d > 0;
    const TIndexQuery query{ox, oy, ox + ViewUnits(w, d), oy + ViewUnits(h, d), MinVisibleSide(d)};
    for (int l = 0; l < page.LayerCount(); ++l) {
        const TMapObjects* layer = page.Layer(l);
        if (!layer->Visible()) continue;
        if (!indexed) {
            for (int i = 0; i < layer->Count(); ++i) DrawObject(*layer->Item(i), canvas, ox, oy, d, w, h);
            continue;
        }
        cache->LayerCandidates(*layer, query, candidates);
        DrawCandidates(*layer, candidates, canvas, ox, oy, d, w, h);
    }
}

void DrawNetworks(const TMapPage& page, Canvas& canvas, int32_t ox, int32_t oy, int32_t s, int32_t w, int32_t h,
                  TRenderCache* cache)
{
    if (const TMapCommLevels* levels = page.CommLevels()) DrawCommLevels(*levels, canvas, ox, oy, s, w, h, cache);
}

}  // namespace

void DrawPage(const TMapPage& page, Canvas& canvas, int32_t ox, int32_t oy, int32_t w, int32_t h,
              TRenderCache* cache)
{
    if (cache) cache->BeginPass();
    canvas.FillRect(0, 0, w, h, page.BGColor());
    DrawLayers(page, canvas, ox, oy, double(float(page.Scale())), w, h, cache);
    DrawNetworks(page, canvas, ox, oy, page.Scale(), w, h, cache);
}

void PaintPage(TMapPage* page)
{
    if (!page || !page->ViewWindow()) return;
    IViewWindow& window = *page->ViewWindow();
    const TViewRect& rect = page->ViewRect();
    if (rect.Width <= 0 || rect.Height <= 0) return;
    std::unique_ptr<Canvas> picture = window.CreatePicture(rect.Width, rect.Height);
    const TPoint origin = page->GetViewCoord();
    const TSize units = page->ViewSize();
    DrawPage(*page, *picture, origin.X, origin.Y, rect.Width, rect.Height, &TRenderCache::Shared());
    if (TMapDocument* document = page->Document(); document && document->GetPaintHook())
        document->GetPaintHook()(*page, *picture);
    DrawGrid(*page, *picture,
             TGridView{origin.X, origin.Y, rect.Width, rect.Height, units.Width, units.Height, page->Scale()});
    if (CompassSwitch()) {
        const float latitude = page->LinearToGeoCoord(0, ClampToInt32(int64_t(origin.Y) + units.Height)).Lat;
        DrawCompass(*picture, rect.Width, rect.Height, latitude);
    }
    window.PresentPicture(*picture, rect.Left, rect.Top);
}

void RenderRegion(const TMapPage& page, Canvas& target, int32_t ox, int32_t oy, int32_t regionWidth, int32_t w,
                  int32_t h, int32_t x, int32_t y, TRenderCache* cache)
{
    if (regionWidth <= 0 || w <= 0 || h <= 0) return;
    target.SetStretchMode(StretchMode::ColorOnColor);
    std::unique_ptr<Canvas> picture = target.CreateMemorySurface(w, h);
    picture->FillRect(0, 0, w, h, White);
    const float d = float(double(w) * 100 / regionWidth);
    if (cache) cache->BeginPass();
    DrawLayers(page, *picture, ox, oy, d, w, h, cache);
    DrawNetworks(page, *picture, ox, oy, TruncToInt32(d), w, h, cache);
    target.CopySurface(*picture, x, y, w, h);
}

}  // namespace kartolo
