/*
 * Carries a route's name, width and colour between the map object and the byte block of the
 * dialog, with TRouteParams in the middle. Of and RouteParamsBlock lead towards the dialog,
 * RouteParamsFromBlock and ApplyTo lead back.
 */
#include "viewer/core/RouteParams.h"

#include <algorithm>
#include <cstring>

#include "model/MapObject.h"
#include "viewer/core/RouteRecords.h"

namespace kartolo {
namespace {

constexpr size_t NameBytes = 256;
constexpr size_t WidthAt = 256;
constexpr size_t ColorAt = 260;

void PutInt(TRouteParamsBlock& block, size_t at, int32_t value)
{
    // Low byte first whatever the host's order: 260 is stored as 4, 1, 0, 0.
    for (size_t i = 0; i < 4; ++i) block[at + i] = uint8_t(uint32_t(value) >> (8 * i));
}

int32_t GetInt(const TRouteParamsBlock& block, size_t at)
{
    uint32_t raw = 0;
    for (size_t i = 0; i < 4; ++i) raw |= uint32_t(block[at + i]) << (8 * i);
    return int32_t(raw);
}

}  // namespace

TRouteParams TRouteParams::Of(const TMapObject& route)
{
    TRouteParams params;
    // A route without parameters gives an empty name, not the default "New Route".
    params.Name = route.Params() ? route.Params()->GetText(MapObjectParam::Name) : std::string();
    params.Width = route.LineWidth();
    params.Color = route.Color();
    return params;
}

void TRouteParams::ApplyTo(TMapObject& route) const
{
    route.SetColor(Color);
    // Only the low byte survives: a width of 300 becomes 44.
    route.SetLineWidth(uint8_t(uint32_t(Width) & 0xFF));
    if (route.Params()) route.Params()->SetText(MapObjectParam::Name, Name);
}

TRouteParamsBlock RouteParamsBlock(const TRouteParams& params)
{
    TRouteParamsBlock block{};
    // The last byte stays NUL, so the name always ends inside its field.
    std::memcpy(block.data(), params.Name.data(), std::min(params.Name.size(), NameBytes - 1));
    PutInt(block, WidthAt, params.Width);
    PutInt(block, ColorAt, params.Color);
    return block;
}

TRouteParams RouteParamsFromBlock(const TRouteParamsBlock& block)
{
    TRouteParams params;
    const auto* name = reinterpret_cast<const char*>(block.data());
    // The bound keeps the scan inside the name field even when it holds no NUL; the name is then
    // 256 bytes long.
    params.Name.assign(name, strnlen(name, NameBytes));
    params.Width = GetInt(block, WidthAt);
    params.Color = GetInt(block, ColorAt);
    return params;
}

}  // namespace kartolo
