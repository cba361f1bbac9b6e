/*
 * Turns map points into status bar and route labels, and reads and steps the numbers of the scale
 * box.
 */
#include "viewer/core/CursorText.h"

#include <limits>

#include "base/Cp1251.h"
#include "model/MapPage.h"

namespace kartolo {

std::optional<std::string> CursorPositionText(const TMapPage& page, int32_t mode, int32_t x, int32_t y)
{
    if (mode == 0) return "   X= " + std::to_string(x) + "   Y= " + std::to_string(y);
    if (mode == 1) {
        const TPageGeo& geo = page.Geo();
        // The longitude label needs y as well as x, while the latitude label depends on y alone.
        return "   X= " + Cp1251::ToUtf8(geo.LongitudeLabel(x, y).Text()) + "   Y= " +
               Cp1251::ToUtf8(geo.LatitudeLabel(y).Text());
    }
    return std::nullopt;
}

std::string RoutePointText(const TMapPage& page, int32_t x, int32_t y)
{
    const TPageGeo& geo = page.Geo();
    return Cp1251::ToUtf8(geo.LongitudeLabel(x, y).Text() + " : " + geo.LatitudeLabel(y).Text());
}

int32_t ScaleFromText(std::string_view text)
{
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // Checking after each digit keeps the 64-bit value itself from overflowing, however long
        // the text is.
        if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    }
    return int32_t(value);
}

int ScaleStep(int selected, int32_t scale, int step)
{
    // A selected item decides the step alone; `scale` counts only when the box holds a number
    // outside the list.
    if (selected >= 0 && selected < ScaleItemCount) {
        int next = step < 0 ? selected - 1 : selected + 1;
        return next >= 0 && next < ScaleItemCount ? next : -1;
    }
    if (step < 0) {
        // Searching from the large end makes the first hit the nearest smaller item: scale 150
        // gives index 5 (100), and stepping up gives index 6 (200).
        for (int i = ScaleItemCount - 1; i >= 0; --i)
            if (ScaleItems[i] < scale) return i;
    } else {
        for (int i = 0; i < ScaleItemCount; ++i)
            if (ScaleItems[i] > scale) return i;
    }
    return -1;
}

}  // namespace kartolo
