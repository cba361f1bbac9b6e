#pragma once
// A page (sheet) of a map: its layers drawn first to last, its own network
// levels, its parameters, its geographic reference and the state of its view.

#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Geometry.h"
#include "base/RefCounted.h"
#include "model/ObjectParam.h"
#include "model/PageGeo.h"
#include "model/Params.h"

namespace kartolo {

class TMapDocument;
class TMapObjects;
class TMapCommLevels;
class ILayerListObserver;
class IViewWindow;

namespace PageTag {
inline constexpr uint32_t Page = 0x00060001;
inline constexpr uint32_t GeoPage = 0x00060002;
inline constexpr uint32_t Pages = 0x00070001;
}  // namespace PageTag

namespace PageParam {
inline constexpr int32_t PageKey = 0;
inline constexpr int32_t PageName = 1;
inline constexpr int32_t AdjustmentX = 2;
inline constexpr int32_t AdjustmentY = 3;
}  // namespace PageParam

// Where in its window a page is shown, in pixels.
struct TViewRect {
    int32_t Top = 0;
    int32_t Left = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

class TMapPage : public TRefCounted {
public:
    static constexpr int32_t DefaultBGColor = 0x7F7F7F;
    static constexpr int32_t DefaultGridLabels = 0x0102;

    explicit TMapPage(TMapDocument* document, int32_t radius = TPageGeo::DefaultRadius,
                      int32_t discret = TPageGeo::DefaultDiscret);
    ~TMapPage() override;

    TMapDocument* Document() const { return m_document; }

    // Layers.
    int LayerCount() const { return int(m_layers.size()); }
    TMapObjects* Layer(int index) const;
    int IndexOfLayer(const TMapObjects* layer) const;
    int AddLayer();
    void InsertLayer(int index);
    void DeleteLayer(int index);
    int MoveLayerDown(int index);
    int MoveLayerUp(int index);
    int CurrentLayer() const { return m_currentLayer; }
    void SetCurrentLayer(int index) { m_currentLayer = index; }

    // Called by a layer before it inserts or deletes an object, so the
    // network levels can keep their bindings.
    void ObjectInserting(TMapObjects* layer, int index);
    void ObjectDeleting(TMapObjects* layer, int index);

    TMapCommLevels* CommLevels() const { return m_commLevels.Get(); }
    TParams* Descriptors() const { return m_descriptors.Get(); }
    TObjectParam* Params() const { return m_params.Get(); }

    // Geographic reference.
    const TPageGeo& Geo() const { return m_geo; }
    int32_t Radius() const { return m_geo.Radius; }
    int32_t M() const { return m_geo.M; }
    int32_t Discret() const { return m_geo.Discret; }
    int32_t Lat0() const { return m_geo.Lat0; }
    int32_t Lon0() const { return m_geo.Lon0; }
    void SetGeoReference(int32_t lat0, int32_t lon0);
    void SetRadius(int32_t radius);
    void SetDiscret(int32_t discret) { m_geo.Discret = discret; }
    TPoint GeoToLinearCoord(float lat, float lon) const { return m_geo.GeoToLinear(lat, lon); }
    TGeoPoint LinearToGeoCoord(int32_t x, int32_t y) const { return m_geo.LinearToGeo(x, y); }

    // View state.
    int32_t BGColor() const { return m_bgColor; }
    void SetBGColor(int32_t color) { m_bgColor = color; }
    int32_t Scale() const { return m_scale; }
    void SetScale(int32_t scale);
    int32_t GridStep() const { return m_gridStep; }
    void SetGridStep(int32_t step) { m_gridStep = step; }
    int32_t GridLabels() const { return m_gridLabels; }
    void SetGridLabels(int32_t labels) { m_gridLabels = labels; }
    TPoint GetViewCoord() const { return m_viewOrigin; }
    void SetViewCoord(int32_t x, int32_t y) { m_viewOrigin = m_geo.WrapViewOrigin(x, y); }
    TSize ViewSize() const { return m_viewSize; }
    const TViewRect& ViewRect() const { return m_viewRect; }
    IViewWindow* ViewWindow() const { return m_viewWindow; }
    void SetView(IViewWindow* window, int32_t top, int32_t height, int32_t width, int32_t left);
    // The smallest box holding every object of every layer and every network object.
    TBox GetSize() const;
    // Brings the centre of the content box to the centre of a view of
    // width × height pixels at the current scale.
    void CentreViewOnContent(int32_t widthPx, int32_t heightPx);
    // The same for a content box the caller has already measured.
    void CentreViewOn(const TBox& box, int32_t widthPx, int32_t heightPx);

    ILayerListObserver* LayerListObserver() const { return m_layerListObserver; }
    void SetLayerListObserver(ILayerListObserver* observer) { m_layerListObserver = observer; }

    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;

private:
    void LayersChanged();
    void SwapLayers(int a);
    void LineUpParams();
    void RecomputeViewSize();

    TMapDocument* m_document;
    // The tag the page was read with; new pages carry a geographic reference.
    uint32_t m_tag = PageTag::GeoPage;
    std::vector<Ref<TMapObjects>> m_layers;
    ILayerListObserver* m_layerListObserver = nullptr;
    int m_currentLayer = -1;
    Ref<TMapCommLevels> m_commLevels;
    int32_t m_bgColor = DefaultBGColor;
    IViewWindow* m_viewWindow = nullptr;
    TViewRect m_viewRect;
    TPoint m_viewOrigin;
    TSize m_viewSize;
    int32_t m_scale = 100;
    int32_t m_gridStep = 100;
    int32_t m_gridLabels = DefaultGridLabels;
    Ref<TParams> m_descriptors;
    Ref<TObjectParam> m_params;
    TPageGeo m_geo;
};

}  // namespace kartolo
