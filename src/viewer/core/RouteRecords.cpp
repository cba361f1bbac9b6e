/*
 * Converts between the route objects of a map layer and the records of a route file.
 * RouteRecordsOf picks the polylines of a layer and has RouteRecordOf copy each one, while
 * FillRoute pours a record into an object that already exists. TPageGeo turns the vertices from
 * page coordinates to degrees and back; the caption's numbers are copied unchanged. Parameter
 * values travel as raw bytes, with no type attached.
 */
#include "viewer/core/RouteRecords.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/PageGeo.h"

namespace kartolo {
namespace {

// The object's values exactly as its chunk stores them.
std::vector<TRouteValue> StoredValues(const TObjectParam& params)
{
    std::vector<TRouteValue> values;
    values.reserve(size_t(params.Count()));
    for (int i = 0; i < params.Count(); ++i) {
        const TParamValue* value = params.ValueAt(i);
        values.push_back({value->id, value->bytes.Str()});
    }
    return values;
}

// Through the chunk form, so the values are taken by the one reader that
// knows how each type is stored.
void TakeValues(TObjectParam& params, const std::vector<TRouteValue>& values)
{
    ByteWriter out;
    out.WriteU32(ParamTag::ValueList);
    // A placeholder for the length, which is known only after the values are written.
    out.WriteU32(0);
    for (const TRouteValue& value : values) {
        out.WriteI32(value.Id);
        out.WriteI32(int32_t(value.Bytes.size()));
        out.WriteBytes(value.Bytes);
    }
    // The length leaves out the 8 bytes of tag and length: one value of 3 bytes ends at position
    // 19, so 11 is stored.
    out.PatchU32(4, uint32_t(out.Pos() - 8));
    // The reader is built over the writer's own bytes, so nothing may be written to out after
    // this.
    ByteReader in(out.Bytes().data(), out.Pos());
    params.Read(in, 0);
    params.LineUp();
}

}  // namespace

TRouteRecord RouteRecordOf(const TMapObject& route, const TPageGeo& geo)
{
    TRouteRecord record;
    record.Color = route.Color();
    record.CaptionX = route.CaptionX();
    record.CaptionY = route.CaptionY();
    record.CaptionOrientation = route.CaptionOrientation();
    record.CaptionSize = route.CaptionSize();
    record.CaptionColor = route.CaptionColor();
    // The whole word is taken, not just the width, so its other three bytes survive the trip.
    record.LineWord = route.LineWord();
    record.Tops.reserve(size_t(route.TopsCount()));
    for (const TPoint& top : route.Tops()) record.Tops.push_back(geo.LinearToGeo(top.X, top.Y));
    if (route.Params()) record.Values = StoredValues(*route.Params());
    return record;
}

std::vector<TRouteRecord> RouteRecordsOf(const TMapObjects& layer, const TPageGeo& geo)
{
    std::vector<TRouteRecord> records;
    for (int i = 0; i < layer.Count(); ++i)
        if (const TMapObject* route = layer.Item(i); route->Type() == ObjectPolyline)
            records.push_back(RouteRecordOf(*route, geo));
    return records;
}

void FillRoute(TMapObject& route, const TRouteRecord& record, const TPageGeo& geo)
{
    // The object is left exactly as the caller passed it.
    if (record.Tag != RouteRecordTag) return;
    route.SetColor(record.Color);
    route.SetCaptionX(record.CaptionX);
    route.SetCaptionY(record.CaptionY);
    route.SetCaptionOrientation(record.CaptionOrientation);
    route.SetCaptionSize(record.CaptionSize);
    route.SetCaptionColor(record.CaptionColor);
    route.SetLineWord(record.LineWord);
    std::vector<TPoint> tops;
    tops.reserve(record.Tops.size());
    for (const TGeoPoint& top : record.Tops) tops.push_back(geo.GeoToLinear(top.Lat, top.Lon));
    route.SetTops(std::move(tops));
    // An object without parameters takes no values, and those of the record are passed over
    // without a sign.
    if (route.Params()) TakeValues(*route.Params(), record.Values);
}

}  // namespace kartolo
