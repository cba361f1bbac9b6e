#pragma once
// The status bar text of the cursor position and the numbers of the scale box.

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace kartolo {

class TMapPage;

// Cursor coordinate mode 0 gives map units, 1 degree labels (UTF-8).  Any
// other mode gives nothing, and the status bar keeps what it shows.
std::optional<std::string> CursorPositionText(const TMapPage& page, int32_t mode, int32_t x, int32_t y);

// The label of a route search end point: longitude label " : " latitude label (UTF-8).
std::string RoutePointText(const TMapPage& page, int32_t x, int32_t y);

// The scale box items, smallest first.
inline constexpr int32_t ScaleItems[] = {5, 10, 20, 25, 50, 100, 200, 300, 400};
inline constexpr int ScaleItemCount = int(std::size(ScaleItems));
inline constexpr int ScaleItem100 = 5;

// The number the text starts with: its leading digits, 0 when there are
// none; a number too large for 32 bits stops at the largest one.
int32_t ScaleFromText(std::string_view text);

// The scale box item one step from the selected one: towards smaller scales
// for `step` < 0, larger ones otherwise.  With no item selected (-1) the
// nearest item beyond `scale` in that direction.  -1 when there is no such
// item, so the first item never steps down and the last never up.
int ScaleStep(int selected, int32_t scale, int step);

}  // namespace kartolo
