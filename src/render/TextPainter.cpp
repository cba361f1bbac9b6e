/*
 * Puts model text on a canvas, measures it, and looks up parameter texts for captions. Drawing and
 * measuring convert the text to UTF-8 just before the canvas call and leave the caption font
 * selected on the canvas.
 */
#include "render/TextPainter.h"

#include "base/Cp1251.h"
#include "model/ObjectParam.h"

namespace kartolo {

void DrawCaptionText(Canvas& canvas, int32_t x, int32_t y, int32_t orientation, TColor textColor,
                     TColor backgroundColor, int32_t cellHeight, std::string_view cp1251)
{
    if (cellHeight <= MinCaptionCell) return;
    canvas.SetFont(TFont::Caption(cellHeight, orientation));
    canvas.SetTextColor(textColor);
    canvas.SetBackgroundColor(backgroundColor);
    canvas.DrawText(x, y, Cp1251::ToUtf8(cp1251));
}

std::string ParamText(const TObjectParam* params, int32_t id)
{
    const TParamValue* value = params ? params->FindValue(id) : nullptr;
    if (!value) return {};
    // A string starting with a NUL byte counts as empty, even when more bytes follow it.
    if (value->type == ParamString && (value->bytes.empty() || value->bytes[0] == '\0')) return {};
    return params->GetText(id);
}

bool HasParamText(const TObjectParam* params, int32_t id)
{
    const TParamValue* value = params ? params->FindValue(id) : nullptr;
    if (!value) return false;
    // Must stay the same test as in ParamText, or the two would disagree about a string value.
    if (value->type == ParamString) return !value->bytes.empty() && value->bytes[0] != '\0';
    return !params->GetText(id).empty();
}

TSize MeasureCaptionText(Canvas& canvas, int32_t cellHeight, std::string_view cp1251)
{
    canvas.SetFont(TFont::Caption(cellHeight, 0));
    return canvas.MeasureText(Cp1251::ToUtf8(cp1251));
}

}  // namespace kartolo
