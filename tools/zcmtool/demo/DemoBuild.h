#pragma once
// Shorthands for putting map objects on a layer.  Texts are UTF-8 here and
// become Windows-1251 in the model.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Geometry.h"

namespace kartolo {
class TMapObject;
class TMapObjects;
class TMapPage;
class TObjectParam;
}  // namespace kartolo

namespace kartolo::demo {

std::string Text(std::string_view utf8);

// "ObjectName", "Caption" and "Owner"; empty texts leave a value empty.
void SetNames(TMapObject& object, std::string_view name, std::string_view caption = {},
              std::string_view owner = {});
void SetKey(TMapObject& object, std::string_view key);

// A layer appended to the page, with its "LayerKey" and "LayerName".
TMapObjects& NewLayer(TMapPage& page, std::string_view key, std::string_view name);

// An area (LineWidth 0), filled with `color`, or with the library pattern
// `pattern` in `color` (clear bits) and `colorA` (set bits).
TMapObject& AddArea(TMapObjects& layer, std::span<const TPoint> tops, int32_t color, int32_t pattern = -1,
                    int32_t colorA = 0);
TMapObject& AddRectangle(TMapObjects& layer, TBox box, int32_t color, int32_t pattern = -1, int32_t colorA = 0);
// Fills an area with a library pattern: `color` where its bits are clear, `colorA` where they are set.
void SetPattern(TMapObject& area, int32_t pattern, int32_t color, int32_t colorA);
// A line; `decoration` names a library symbol list whose first symbol is
// drawn along it.
TMapObject& AddLine(TMapObjects& layer, std::span<const TPoint> tops, uint8_t width, int32_t color,
                    int32_t decoration = -1);
// A reference to symbol `picture` of the library symbol list `mark`.
TMapObject& AddSymbolRef(TMapObjects& layer, TPoint at, int32_t mark, int32_t picture, bool constSize);
// A bitmap object with a clear raster: only its caption shows.
TMapObject& AddLabel(TMapObjects& layer, TBox box, std::string_view caption, int32_t size, int32_t color,
                     int32_t orientation = 0);
void SetCaptionStyle(TMapObject& object, TPoint offset, int32_t size, int32_t color, int32_t orientation = 0);

// A 1-bit raster in the stored layout (rows bottom-up, whole 32-bit words
// per row, most significant bit first); `pixel(x, y)` counts from the top-left.
std::vector<uint8_t> Raster(int32_t width, int32_t height, const std::function<bool(int, int)>& pixel);

// A decimal value set from its bits, so no locale is involved.
void SetDecimal(TObjectParam& params, int32_t id, float value);
// The complete image of a 24-bit BMP file of `width` x `height` pixels,
// `color(x, y)` giving 0x00BBGGRR counted from the top-left.
std::string BmpImage(int32_t width, int32_t height, const std::function<int32_t(int, int)>& color);

}  // namespace kartolo::demo
