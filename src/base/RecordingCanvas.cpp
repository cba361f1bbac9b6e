/*
 * Records canvas calls instead of drawing them and renders the record as text. Drawing methods and
 * StateChanged go through Record, which appends an entry with the surface number, the integer
 * arguments and a copy of the current state; points, text and raster bits are then filled in
 * through the reference it returns. Memory surfaces share the log by shared_ptr, so their entries
 * stand in one sequence and the log lives as long as any surface using it. Describe later formats
 * an entry from its own data alone, without the canvas.
 */
#include "base/RecordingCanvas.h"

#include <cstdio>

namespace kartolo {

namespace {

const char* OpName(CanvasOp op)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new CanvasOp missing here.
    switch (op) {
    case CanvasOp::SetPen: return "SetPen";
    case CanvasOp::SetBrush: return "SetBrush";
    case CanvasOp::SetFont: return "SetFont";
    case CanvasOp::SetTextColor: return "SetTextColor";
    case CanvasOp::SetBackgroundColor: return "SetBackgroundColor";
    case CanvasOp::SetBackgroundMode: return "SetBackgroundMode";
    case CanvasOp::SetStretchMode: return "SetStretchMode";
    case CanvasOp::SetRotation: return "SetRotation";
    case CanvasOp::ResetTransform: return "ResetTransform";
    case CanvasOp::SetClipRect: return "SetClipRect";
    case CanvasOp::SetClipPolygon: return "SetClipPolygon";
    case CanvasOp::ResetClip: return "ResetClip";
    case CanvasOp::Line: return "Line";
    case CanvasOp::Polyline: return "Polyline";
    case CanvasOp::Polygon: return "Polygon";
    case CanvasOp::Rectangle: return "Rectangle";
    case CanvasOp::Ellipse: return "Ellipse";
    case CanvasOp::Arc: return "Arc";
    case CanvasOp::FillRect: return "FillRect";
    case CanvasOp::Text: return "Text";
    case CanvasOp::MeasureText: return "MeasureText";
    case CanvasOp::MonoRaster: return "MonoRaster";
    case CanvasOp::CreateMemorySurface: return "CreateMemorySurface";
    case CanvasOp::CopySurface: return "CopySurface";
    }
    return "?";
}

std::string Hex(TColor color)
{
    // Pads to six digits, so 0xFF prints as 0x0000FF; a value above 24 bits prints longer.
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", unsigned(color));
    return text;
}

std::string Real(double value)
{
    char text[32];
    // Nine significant digits hide the rounding noise of computed sines and cosines: 0.1 + 0.2
    // prints as 0.3.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Covers the half-open range from..to and stops early at the end of ints, so a short list gives
// less text rather than an error.
std::string Join(const std::vector<int32_t>& ints, size_t from, size_t to)
{
    std::string text;
    for (size_t i = from; i < to && i < ints.size(); ++i) {
        if (!text.empty()) text += ',';
        text += std::to_string(ints[i]);
    }
    return text;
}

std::string Points(const std::vector<TPoint>& points)
{
    std::string text;
    for (const TPoint& p : points) {
        if (!text.empty()) text += ',';
        text += '(' + std::to_string(p.X) + ',' + std::to_string(p.Y) + ')';
    }
    return text;
}

std::string PenText(const TPen& pen)
{
    switch (pen.Kind) {
    case PenKind::None: return "None";
    case PenKind::Dot: return "Dot," + std::to_string(pen.Width) + ',' + Hex(pen.Color);
    case PenKind::Solid: break;
    }
    return "Solid," + std::to_string(pen.Width) + ',' + Hex(pen.Color);
}

std::string BrushText(const TBrush& brush)
{
    switch (brush.Kind) {
    case BrushKind::Hollow: return "Hollow";
    case BrushKind::DiagCross: return "DiagCross," + Hex(brush.Color);
    case BrushKind::Pattern: {
        // A pattern brush may have no raster; it then shows as 0x0.
        int32_t w = brush.Raster ? brush.Raster->Width : 0;
        int32_t h = brush.Raster ? brush.Raster->Height : 0;
        return "Pattern," + std::to_string(w) + 'x' + std::to_string(h) + ',' + Hex(brush.Color) +
               ',' + Hex(brush.SetColor) + ',' + std::to_string(brush.Origin.X) + ',' +
               std::to_string(brush.Origin.Y);
    }
    case BrushKind::Solid: break;
    }
    return "Solid," + Hex(brush.Color);
}

std::string FontText(const TFont& font)
{
    if (font.Kind == FontKind::Default) return "Default";
    return "Caption," + std::to_string(font.CellHeight) + ',' + std::to_string(font.Escapement);
}

// The state setters carry no Ints; their new value is read from the state copied with the call.
// Operations without a case of their own, such as Line or ResetClip, print their whole Ints, which
// is an empty list for the resets.
std::string Arguments(const TCanvasCall& call)
{
    const TCanvasState& s = call.State;
    const std::vector<int32_t>& n = call.Ints;
    switch (call.Op) {
    case CanvasOp::SetPen: return PenText(s.Pen);
    case CanvasOp::SetBrush: return BrushText(s.Brush);
    case CanvasOp::SetFont: return FontText(s.Font);
    case CanvasOp::SetTextColor: return Hex(s.TextColor);
    case CanvasOp::SetBackgroundColor: return Hex(s.BackgroundColor);
    case CanvasOp::SetBackgroundMode:
        return s.Background == BackgroundMode::Opaque ? "Opaque" : "Transparent";
    case CanvasOp::SetStretchMode:
        return s.Stretch == StretchMode::ColorOnColor ? "ColorOnColor" : "BlackOnWhite";
    case CanvasOp::SetRotation: {
        const TRotation r = s.Rotation.value_or(TRotation{});
        return Real(r.CenterX) + ',' + Real(r.CenterY) + ',' + Real(r.Cos) + ',' + Real(r.Sin);
    }
    case CanvasOp::SetClipPolygon:
    case CanvasOp::Polyline:
    case CanvasOp::Polygon: return Points(call.Points);
    case CanvasOp::FillRect: return Join(n, 0, 4) + ',' + Hex(n.at(4));
    case CanvasOp::Text: return Join(n, 0, 2) + ",\"" + call.Text + '"';
    case CanvasOp::MeasureText: return '"' + call.Text + '"';
    case CanvasOp::MonoRaster:
        return std::to_string(call.Raster.Width) + 'x' + std::to_string(call.Raster.Height) + ',' +
               Join(n, 0, 4) + ',' + Hex(n.at(4));
    case CanvasOp::CreateMemorySurface: return Join(n, 0, 2);
    // The source number gets a '#' like the surface prefix: "CopySurface(#1,0,0,100,50)", or #-1
    // for a foreign source.
    case CanvasOp::CopySurface: return '#' + std::to_string(n.at(0)) + ',' + Join(n, 1, 5);
    default: break;
    }
    return Join(n, 0, n.size());
}

}  // namespace

// Measuring "Ab" at cell height 15 on surface 0 gives MeasureText("Ab")->14,15: Arguments prints
// only the text, and the answer held in Ints is added after the arrow. Surface 0 gets no prefix.
std::string TCanvasCall::Describe() const
{
    std::string text;
    if (Surface != 0) text = '#' + std::to_string(Surface) + ' ';
    text += OpName(Op);
    text += '(' + Arguments(*this) + ')';
    if (Op == CanvasOp::MeasureText) text += "->" + Join(Ints, 0, 2);
    if (Op == CanvasOp::CreateMemorySurface) text += "->#" + std::to_string(Ints.at(2));
    return text;
}

RecordingCanvas::RecordingCanvas(int32_t width, int32_t height)
    : RecordingCanvas(std::make_shared<Log>(), 0, width, height)
{
}

// A negative width or height becomes 0 in Size(), while CreateMemorySurface logs the numbers as
// they were passed.
RecordingCanvas::RecordingCanvas(std::shared_ptr<Log> log, int32_t number, int32_t width,
                                 int32_t height)
    : m_log(std::move(log)),
      m_number(number),
      m_size{width > 0 ? width : 0, height > 0 ? height : 0}
{
}

std::vector<std::string> RecordingCanvas::Descriptions() const
{
    std::vector<std::string> lines;
    lines.reserve(Calls().size());
    for (const TCanvasCall& call : Calls()) lines.push_back(call.Describe());
    return lines;
}

std::vector<TCanvasCall> RecordingCanvas::CallsOf(CanvasOp op) const
{
    std::vector<TCanvasCall> found;
    for (const TCanvasCall& call : Calls())
        if (call.Op == op) found.push_back(call);
    return found;
}

// The reference points into the log's vector and is good only until the next Record on any surface
// sharing the log, which may reallocate it. Callers therefore fill in Points, Text or Raster at
// once.
TCanvasCall& RecordingCanvas::Record(CanvasOp op, std::vector<int32_t> ints)
{
    TCanvasCall& call = m_log->Calls.emplace_back();
    call.Op = op;
    call.Surface = m_number;
    call.Ints = std::move(ints);
    // A full copy, so that later changes of pen or font leave this entry as it was.
    call.State = State();
    return call;
}

void RecordingCanvas::StateChanged(CanvasStateItem item)
{
    switch (item) {
    case CanvasStateItem::Pen: Record(CanvasOp::SetPen); break;
    case CanvasStateItem::Brush: Record(CanvasOp::SetBrush); break;
    case CanvasStateItem::Font: Record(CanvasOp::SetFont); break;
    case CanvasStateItem::TextColor: Record(CanvasOp::SetTextColor); break;
    case CanvasStateItem::BackgroundColor: Record(CanvasOp::SetBackgroundColor); break;
    case CanvasStateItem::BackgroundMode: Record(CanvasOp::SetBackgroundMode); break;
    case CanvasStateItem::StretchMode: Record(CanvasOp::SetStretchMode); break;
    case CanvasStateItem::Transform:
        // One state item stands for two operations: with a rotation present it is a set, without
        // one a reset.
        Record(State().Rotation ? CanvasOp::SetRotation : CanvasOp::ResetTransform);
        break;
    }
}

void RecordingCanvas::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Record(CanvasOp::SetClipRect, {left, top, right, bottom});
}

void RecordingCanvas::SetClipPolygon(std::span<const TPoint> points)
{
    Record(CanvasOp::SetClipPolygon).Points.assign(points.begin(), points.end());
}

void RecordingCanvas::ResetClip() { Record(CanvasOp::ResetClip); }

void RecordingCanvas::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    Record(CanvasOp::Line, {x1, y1, x2, y2});
}

void RecordingCanvas::DrawPolyline(std::span<const TPoint> points)
{
    Record(CanvasOp::Polyline).Points.assign(points.begin(), points.end());
}

void RecordingCanvas::DrawPolygon(std::span<const TPoint> points)
{
    Record(CanvasOp::Polygon).Points.assign(points.begin(), points.end());
}

void RecordingCanvas::DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Record(CanvasOp::Rectangle, {left, top, right, bottom});
}

void RecordingCanvas::DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Record(CanvasOp::Ellipse, {left, top, right, bottom});
}

void RecordingCanvas::DrawArc(int32_t left, int32_t top, int32_t right, int32_t bottom,
                              int32_t xStart, int32_t yStart, int32_t xEnd, int32_t yEnd)
{
    Record(CanvasOp::Arc, {left, top, right, bottom, xStart, yStart, xEnd, yEnd});
}

void RecordingCanvas::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                               TColor color)
{
    Record(CanvasOp::FillRect, {left, top, right, bottom, color});
}

void RecordingCanvas::DrawText(int32_t x, int32_t y, std::string_view utf8)
{
    Record(CanvasOp::Text, {x, y}).Text = utf8;
}

TSize RecordingCanvas::MeasureText(std::string_view utf8)
{
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "Да" is four bytes but
    // two characters.
    int32_t codePoints = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++codePoints;
    int32_t cell = State().Font.CellHeight > 0 ? State().Font.CellHeight : 0;
    // Halving comes before multiplying: at cell height 15 three characters are 3 * 7 = 21 wide,
    // not 22.
    TSize size{codePoints * (cell / 2), cell};
    Record(CanvasOp::MeasureText, {size.Width, size.Height}).Text = utf8;
    return size;
}

void RecordingCanvas::DrawMonoRaster(const TMonoBits& raster, int32_t left, int32_t top,
                                     int32_t width, int32_t height, TColor setColor)
{
    TCanvasCall& call = Record(CanvasOp::MonoRaster, {left, top, width, height, setColor});
    call.Raster = TMonoRaster::CopyOf(raster);
}

std::unique_ptr<Canvas> RecordingCanvas::CreateMemorySurface(int32_t width, int32_t height)
{
    // The counter is in the shared log, so surfaces made from other surfaces get distinct numbers
    // too. Clear() empties the calls but leaves the counter, so numbering goes on after it.
    int32_t number = ++m_log->SurfacesMade;
    // Logged under the creating surface's number; the new number is the third integer, which
    // Describe prints after the arrow.
    Record(CanvasOp::CreateMemorySurface, {width, height, number});
    // The constructor taking a log is private, which rules out std::make_unique.
    return std::unique_ptr<Canvas>(new RecordingCanvas(m_log, number, width, height));
}

void RecordingCanvas::CopySurface(const Canvas& source, int32_t left, int32_t top, int32_t width,
                                  int32_t height)
{
    const auto* recorder = dynamic_cast<const RecordingCanvas*>(&source);
    // Surface numbers mean something only within one log, so a recorder with another log counts as
    // foreign, like a canvas that does not record.
    int32_t number = recorder && recorder->m_log == m_log ? recorder->m_number : -1;
    Record(CanvasOp::CopySurface, {number, left, top, width, height});
}

}  // namespace kartolo
