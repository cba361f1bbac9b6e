/*
 * Pure arithmetic on scales in percent, where one map unit takes scale / 100 pixels. Products are
 * formed in 64 bits before dividing or comparing, so large pages do not overflow.
 */
#include "viewer/core/ViewSteps.h"

#include <charconv>

#include "base/SafeMath.h"
#include "viewer/core/CursorText.h"

namespace kartolo {

int FitScaleItem(TSize content, int32_t widthPx, int32_t heightPx)
{
    for (int i = ScaleItemCount - 1; i > 0; --i) {
        const int64_t scale = ScaleItems[i];
        // Multiplied out to avoid rounding: 1000 units at 50 percent need exactly 500 pixels, as
        // 50000 <= 500 * 100.
        if (int64_t(content.Width) * scale <= int64_t(widthPx) * 100 &&
            int64_t(content.Height) * scale <= int64_t(heightPx) * 100)
            return i;
    }
    return 0;
}

TPoint PannedOrigin(TPoint origin, int32_t scale, int32_t widthPx, int32_t heightPx, int dx, int dy)
{
    if (scale <= 0) return origin;
    // 800 pixels at 50 percent show 1600 units, so the step is 160.
    const int64_t stepX = int64_t(widthPx) * 100 / scale / 10;
    const int64_t stepY = int64_t(heightPx) * 100 / scale / 10;
    return {ClampToInt32(origin.X + dx * stepX), ClampToInt32(origin.Y + dy * stepY)};
}

std::optional<int32_t> TypedScale(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is no digit, so the end must be reached too: "50%"
    // is refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < ScaleItems[0] || value > ScaleItems[ScaleItemCount - 1]) return std::nullopt;
    return value;
}

TScaleBar ScaleBarFor(int32_t discret, int32_t scale, int32_t maxPixels)
{
    if (discret <= 0 || scale <= 0 || maxPixels <= 0) return {};
    // One map unit is `discret` cm and takes scale / 100 pixels, so a metre
    // takes scale / discret pixels.
    TScaleBar best;
    for (int64_t power = 1; power <= 100000000; power *= 10) {
        for (int64_t step : {1, 2, 5}) {
            const int64_t metres = step * power;
            // Lengths only grow, so the first one too long ends the search. With 100 cm units at
            // 50 percent and 120 pixels, 200 m takes 100 pixels, 500 m would take 250, and 200 m
            // is returned.
            const int64_t pixels = metres * scale / discret;
            if (pixels > maxPixels) return best;
            if (pixels > 0) best = {int32_t(metres), int32_t(pixels)};
        }
    }
    return best;
}

}  // namespace kartolo
