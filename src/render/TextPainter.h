#pragma once
// Caption text: the caption font at a cell height in pixels, turned by an
// orientation in tenths of a degree.  Texts are model text (Windows-1251).

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Canvas.h"

namespace kartolo {

// Cells of 4 pixels or less are not legible and are not drawn.
inline constexpr int32_t MinCaptionCell = 4;

// The top-left of the text's cell at (x, y), in the text colour, with the
// background colour for an opaque background; the background mode is the
// caller's.
void DrawCaptionText(Canvas& canvas, int32_t x, int32_t y, int32_t orientation, TColor textColor,
                     TColor backgroundColor, int32_t cellHeight, std::string_view cp1251);

class TObjectParam;

// The text of a parameter value, as TObjectParam::GetText gives it; empty
// texts, which most objects carry, are answered without building a string.
std::string ParamText(const TObjectParam* params, int32_t id);
// Whether ParamText would give a text, answered without building it.
bool HasParamText(const TObjectParam* params, int32_t id);

// Width and height of the text in the caption font without orientation.
TSize MeasureCaptionText(Canvas& canvas, int32_t cellHeight, std::string_view cp1251);

}  // namespace kartolo
