/*
 * Keeps a page's layers and network levels in step, computes its view, and reads and writes the
 * page chunk. Inserting, deleting or swapping layers, and inserting or deleting objects inside
 * them, is reported to m_commLevels before the list changes; the observer hears of layer changes
 * afterwards. View size and centring are derived from m_scale, a percentage that must not be 0.
 * The view state is not written to the chunk.
 */
#include "model/MapPage.h"

#include <algorithm>
#include <utility>

#include "base/Chunk.h"
#include "base/SafeMath.h"
#include "model/LayerListObserver.h"
#include "model/MapDocument.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "networks/MapCommLevels.h"

namespace kartolo {
namespace {

// Two to the 31st, one more than an int32_t holds. Radius times pi is the half circumference,
// which the page keeps in an int32_t, so the constructor replaces radii above roughly 683 million.
constexpr float kMaxRadiusTimesPi = 2147483648.0f;

}  // namespace

// m_commLevels receives this page while it is still being built: m_descriptors, m_params and m_geo
// are declared later, so its constructor must not use them.
TMapPage::TMapPage(TMapDocument* document, int32_t radius, int32_t discret)
    : m_document(document),
      m_commLevels(MakeRef<TMapCommLevels>(document ? document->CommMarks() : nullptr, this)),
      m_descriptors(MakeRef<TParams>()),
      m_params(MakeRef<TObjectParam>(m_descriptors.Get()))
{
    LineUpParams();
    m_params->SetText(PageParam::PageName, "New page");
    if (float(double(radius) * 3.14159265358979323846) > kMaxRadiusTimesPi) {
        radius = 6300000;
        discret = 100;
    }
    m_geo.Discret = discret;
    SetRadius(radius);
    RecomputeViewSize();
}

// Without the clear, members would go in reverse order of declaration, and the page would release
// m_commLevels before the layers.
TMapPage::~TMapPage()
{
    // Layers go first, as a whole: the network levels need no bookkeeping for them.
    m_layers.clear();
}

void TMapPage::LineUpParams()
{
    m_descriptors->Add(PageParam::PageKey, "PageKey", "", ParamString);
    m_descriptors->Add(PageParam::PageName, "PageName", "", ParamString);
    m_descriptors->Add(PageParam::AdjustmentX, "Adjustment X", "", ParamInteger);
    m_descriptors->Add(PageParam::AdjustmentY, "Adjustment Y", "", ParamInteger);
    m_params->LineUp();
}

TMapObjects* TMapPage::Layer(int index) const
{
    return index >= 0 && index < LayerCount() ? m_layers[size_t(index)].Get() : nullptr;
}

int TMapPage::IndexOfLayer(const TMapObjects* layer) const
{
    for (int i = 0; i < LayerCount(); ++i)
        if (m_layers[size_t(i)].Get() == layer) return i;
    return -1;
}

void TMapPage::LayersChanged()
{
    if (m_layerListObserver) m_layerListObserver->LayerListChanged(this);
}

int TMapPage::AddLayer()
{
    m_layers.push_back(MakeRef<TMapObjects>(m_document ? m_document->MapMarks() : nullptr, this));
    LayersChanged();
    return LayerCount() - 1;
}

void TMapPage::InsertLayer(int index)
{
    if (index < 0 || index > LayerCount()) return;
    m_commLevels->LayerInserted(index);
    m_layers.insert(m_layers.begin() + index,
                    MakeRef<TMapObjects>(m_document ? m_document->MapMarks() : nullptr, this));
    LayersChanged();
}

void TMapPage::DeleteLayer(int index)
{
    if (index < 0 || index >= LayerCount()) return;
    m_commLevels->LayerDeleted(index);
    m_layers.erase(m_layers.begin() + index);
    LayersChanged();
}

// Neither index is checked here; both callers make sure that a and a + 1 exist. With four layers,
// MoveLayerUp(3) passes 2.
void TMapPage::SwapLayers(int a)
{
    m_commLevels->LayersSwapped(a, a + 1);
    std::swap(m_layers[size_t(a)], m_layers[size_t(a) + 1]);
    LayersChanged();
}

int TMapPage::MoveLayerDown(int index)
{
    // Down means towards the end of the list, where layers are drawn later. With three layers, 1
    // moves to 2 and 2 stays.
    if (index < 0 || index >= LayerCount() - 1) return index;
    SwapLayers(index);
    return index + 1;
}

int TMapPage::MoveLayerUp(int index)
{
    if (index <= 0 || index >= LayerCount()) return index;
    SwapLayers(index - 1);
    return index - 1;
}

void TMapPage::ObjectInserting(TMapObjects* layer, int index)
{
    // A layer deleted from the page but held elsewhere still points to the page and may call here;
    // it is no longer found and is ignored.
    int layerIndex = IndexOfLayer(layer);
    if (layerIndex >= 0) m_commLevels->ObjectInserted(layerIndex, index);
}

void TMapPage::ObjectDeleting(TMapObjects* layer, int index)
{
    int layerIndex = IndexOfLayer(layer);
    if (layerIndex >= 0) m_commLevels->ObjectDeleted(layerIndex, index);
}

void TMapPage::SetGeoReference(int32_t lat0, int32_t lon0)
{
    m_geo.Lat0 = lat0;
    m_geo.Lon0 = lon0;
}

void TMapPage::SetRadius(int32_t radius)
{
    m_geo.Radius = radius;
    m_geo.M = TPageGeo::HalfCircumference(radius);
}

void TMapPage::SetScale(int32_t scale)
{
    // A scale of 0 would divide by zero in RecomputeViewSize and CentreViewOn.
    m_scale = scale != 0 ? scale : 100;
    RecomputeViewSize();
}

// The arguments come as top, height, width, left, unlike the field order of TViewRect.
void TMapPage::SetView(IViewWindow* window, int32_t top, int32_t height, int32_t width, int32_t left)
{
    m_viewWindow = window;
    m_viewRect = {top, left, width, height};
    RecomputeViewSize();
}

void TMapPage::RecomputeViewSize()
{
    // At scale 200 a view 800 pixels wide covers 400 map units; at 50 it covers 1600.
    m_viewSize.Width = ClampToInt32(int64_t(m_viewRect.Width) * 100 / m_scale);
    m_viewSize.Height = ClampToInt32(int64_t(m_viewRect.Height) * 100 / m_scale);
}

TBox TMapPage::GetSize() const
{
    bool any = false;
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    auto widen = [&](const TBox& b) {
        int64_t r = int64_t(b.X) + b.Width, d = int64_t(b.Y) + b.Height;
        // The first box sets the edges; otherwise the starting zeros would pull the origin into
        // the result. Boxes at 10 with width 20 and at 50 with width 10 give left 10, right 60 and
        // width 50.
        if (!any) {
            left = b.X, top = b.Y, right = r, bottom = d;
            any = true;
            return;
        }
        left = std::min<int64_t>(left, b.X);
        top = std::min<int64_t>(top, b.Y);
        right = std::max(right, r);
        bottom = std::max(bottom, d);
    };
    for (const auto& layer : m_layers)
        for (int i = 0; i < layer->Count(); ++i) widen(layer->Item(i)->Box());
    TBox box{ClampToInt32(left), ClampToInt32(top), ClampToInt32(right - left), ClampToInt32(bottom - top)};
    m_commLevels->WidenBox(box, any);
    return box;
}

void TMapPage::CentreViewOnContent(int32_t widthPx, int32_t heightPx) { CentreViewOn(GetSize(), widthPx, heightPx); }

void TMapPage::CentreViewOn(const TBox& box, int32_t widthPx, int32_t heightPx)
{
    // Half the window is turned into map units before it is subtracted: a box at 1000 with width
    // 400, shown in 800 pixels at scale 200, gives 1000 + 200 - 200 = 1000.
    int64_t x = int64_t(box.X) + box.Width / 2 - int64_t(widthPx / 2) * 100 / m_scale;
    int64_t y = int64_t(box.Y) + box.Height / 2 - int64_t(heightPx / 2) * 100 / m_scale;
    SetViewCoord(ClampToInt32(x), ClampToInt32(y));
}

size_t TMapPage::Read(const ByteReader& in, size_t offset)
{
    auto chunk = ReadChunkHeader(in, offset);
    if (!chunk) return 0;
    if (chunk->tag != PageTag::Page && chunk->tag != PageTag::GeoPage) return chunk->End();
    m_tag = chunk->tag;
    ByteReader r = PayloadReader(in, *chunk);
    int32_t radius, discret;
    if (!r.ReadI32(radius) || !r.ReadI32(discret)) return chunk->End();
    SetRadius(radius);
    m_geo.Discret = discret;
    if (chunk->tag == PageTag::GeoPage) {
        int32_t lat0 = 0, lon0 = 0;
        if (!r.ReadI32(lat0) || !r.ReadI32(lon0)) return chunk->End();
        SetGeoReference(lat0, lon0);
    }
    size_t pos = m_descriptors->Read(r, r.Pos());
    if (pos) pos = m_params->Read(r, pos);
    LineUpParams();
    int32_t layerCount = 0;
    // The parameter readers work by offset and leave r behind, so it must be moved to pos before
    // the count is read.
    if (!pos || !r.Seek(pos) || !r.ReadI32(layerCount)) return chunk->End();
    pos = r.Pos();
    // Every layer needs at least its chunk header, which bounds the loop by the bytes.
    for (int32_t i = 0; i < layerCount && pos; ++i) {
        int index = AddLayer();
        m_currentLayer = index;
        // A layer that returns 0 stays in the list, ends the loop and keeps the network levels
        // from being read.
        pos = m_layers[size_t(index)]->Read(r, pos);
    }
    if (pos) {
        r.ReleaseBefore(pos);
        m_commLevels->Read(r, pos);
    }
    return chunk->End();
}

void TMapPage::Write(ByteWriter& out) const
{
    // A page read in the plain form is written in the geographic one once Lat0 or Lon0 is set,
    // since the plain form has no room for them.
    bool geo = m_tag == PageTag::GeoPage || m_geo.Lat0 != 0 || m_geo.Lon0 != 0;
    ChunkScope page(out, geo ? PageTag::GeoPage : PageTag::Page);
    out.WriteI32(m_geo.Radius);
    out.WriteI32(m_geo.Discret);
    if (geo) {
        out.WriteI32(m_geo.Lat0);
        out.WriteI32(m_geo.Lon0);
    }
    m_descriptors->Write(out);
    m_params->Write(out);
    out.WriteI32(LayerCount());
    for (const auto& layer : m_layers) layer->Write(out);
    m_commLevels->Write(out);
}

}  // namespace kartolo
