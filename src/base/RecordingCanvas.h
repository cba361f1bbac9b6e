#pragma once
// A Canvas that draws nothing and writes down every call with its arguments,
// so that drawing code can be checked coordinate by coordinate.
//
// Memory surfaces made by a recorder record into the same log, each call
// tagged with the number of its surface (0 is the recorder itself, 1 the
// first memory surface made through it or any of its surfaces, and so on), so
// one log shows an off-screen paint and its final copy in order.
//
// MeasureText answers by a fixed rule, so tests can predict layouts: every
// character (code point) is half the cell height wide, integer division, and
// the height is the cell height.

#include <memory>
#include <string>
#include <vector>

#include "base/Canvas.h"

namespace kartolo {

enum class CanvasOp : uint8_t {
    SetPen, SetBrush, SetFont, SetTextColor, SetBackgroundColor, SetBackgroundMode,
    SetStretchMode, SetRotation, ResetTransform,
    SetClipRect, SetClipPolygon, ResetClip,
    Line, Polyline, Polygon, Rectangle, Ellipse, Arc, FillRect,
    Text, MeasureText, MonoRaster, CreateMemorySurface, CopySurface,
};

struct TCanvasCall {
    CanvasOp Op = CanvasOp::Line;
    int32_t Surface = 0;
    // The integer arguments in the order of the call; the colour of FillRect
    // and DrawMonoRaster comes last.  CreateMemorySurface: width, height, the
    // new surface's number.  CopySurface: the source's number (−1 for a
    // source that does not record into this log), left, top, width, height.
    // MeasureText: the width and height it answered.
    std::vector<int32_t> Ints;
    std::vector<TPoint> Points;   // polyline, polygon, clip polygon
    std::string Text;             // DrawText, MeasureText
    TMonoRaster Raster;           // DrawMonoRaster: a copy of the bits
    TCanvasState State;           // in effect during the call (after it, for a Set)

    // One line such as "Line(0,0,10,0)", "SetPen(Solid,1,0x0000FF)" or
    // "#1 FillRect(0,0,100,50,0xFFFFFF)" for a call on memory surface 1.
    std::string Describe() const;
};

class RecordingCanvas final : public Canvas {
public:
    RecordingCanvas(int32_t width, int32_t height);

    const std::vector<TCanvasCall>& Calls() const { return m_log->Calls; }
    // Describe() of every call, in order.
    std::vector<std::string> Descriptions() const;
    // The calls of one kind, in order.
    std::vector<TCanvasCall> CallsOf(CanvasOp op) const;
    void Clear() { m_log->Calls.clear(); }

    void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void SetClipPolygon(std::span<const TPoint> points) override;
    void ResetClip() override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void DrawPolyline(std::span<const TPoint> points) override;
    void DrawPolygon(std::span<const TPoint> points) override;
    void DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void DrawArc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xStart,
                 int32_t yStart, int32_t xEnd, int32_t yEnd) override;
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, TColor color) override;
    void DrawText(int32_t x, int32_t y, std::string_view utf8) override;
    TSize MeasureText(std::string_view utf8) override;
    void DrawMonoRaster(const TMonoBits& raster, int32_t left, int32_t top, int32_t width,
                        int32_t height, TColor setColor) override;
    TSize Size() const override { return m_size; }
    std::unique_ptr<Canvas> CreateMemorySurface(int32_t width, int32_t height) override;
    void CopySurface(const Canvas& source, int32_t left, int32_t top, int32_t width,
                     int32_t height) override;

    int32_t SurfaceNumber() const { return m_number; }

protected:
    void StateChanged(CanvasStateItem item) override;

private:
    struct Log {
        std::vector<TCanvasCall> Calls;
        int32_t SurfacesMade = 0;
    };
    RecordingCanvas(std::shared_ptr<Log> log, int32_t number, int32_t width, int32_t height);
    TCanvasCall& Record(CanvasOp op, std::vector<int32_t> ints = {});

    std::shared_ptr<Log> m_log;
    int32_t m_number = 0;
    TSize m_size;
};

}  // namespace kartolo
