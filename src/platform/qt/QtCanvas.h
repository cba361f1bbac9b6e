#pragma once
// The Canvas of the screen, the printer and off-screen pictures, drawn with
// QPainter.  Shapes are drawn aliased, as the original surfaces drew them;
// text is antialiased, as the caption font asks.
//
// Fonts are found by the names the maps use: "Times New Roman" and "Arial"
// fall back to their metric twins "Liberation Serif" and "Liberation Sans"
// where the originals are not installed, so captions keep their widths.  Text
// advances are taken unhinted, so measurements do not depend on the font
// configuration of the machine.
//
// Limits of this implementation: a pattern brush whose raster is larger than
// 4096 × 4096 pixels fills in its clear colour; a memory surface larger than
// QImage can allocate is an inert surface of size 0 × 0.

#include <QImage>
#include <QPainter>
#include <array>
#include <memory>
#include <optional>

#include "base/Canvas.h"

namespace kartolo {

class QtCanvas final : public Canvas {
public:
    // Draws through a painter already begun on a widget, an image or a
    // printer; the size is the painter's device size.  The painter's state is
    // saved here and restored when this canvas goes; the caller keeps the
    // painter and ends it.
    explicit QtCanvas(QPainter& painter);
    // A surface of its own: a width × height ARGB32 premultiplied picture,
    // black at first.  With a device pixel ratio above 1 the picture holds
    // that many device pixels per pixel of the drawing calls, so a window on
    // a high-density screen shows it sharp: every coordinate, size and clip
    // stays in the calls' pixels, a one-pixel line is one of those pixels
    // wide and text is rendered at the screen's own resolution.
    QtCanvas(int32_t width, int32_t height, double devicePixelRatio = 1.0);
    // Draws on `image` with a painter of its own, at the image's device
    // pixel ratio; an image made over someone else's pixel buffer draws
    // straight into that buffer.
    explicit QtCanvas(QImage image);
    ~QtCanvas() override;

    // The picture of a surface of its own; null for a painter's canvas.
    const QImage& Image() const { return m_image; }
    double DevicePixelRatio() const { return m_dpr; }
    // Ends drawing and hands the picture over; later calls draw nothing.
    QImage Finish();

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

protected:
    void StateChanged(CanvasStateItem item) override;

private:
    bool Active() const { return m_painter && m_painter->isActive(); }
    bool PenVisible() const;
    bool PenIsWide() const;
    // Whether the pen's pixels are covered by a stroke of width 1 moved onto
    // pixel centres rather than by a cosmetic line.
    bool PenIsStroked() const { return PenIsWide() || m_dpr != 1.0; }
    bool BrushVisible() const;
    // Fills with the brush and outlines with the pen; `draw` issues the
    // QPainter call for the shape with whatever pen and brush are set.
    template <class Draw>
    void Shape(bool filled, Draw draw);
    template <class Draw>
    void Stroke(Draw draw);
    // The part of a box of device pixels that lies on the surface and inside
    // the clip.
    QRect VisibleDeviceRect(int32_t left, int32_t top, int32_t width, int32_t height) const;
    // Runs `draw` with the identity transform in place of the world transform.
    template <class Draw>
    void InDevicePixels(Draw draw);
    // The QPainter box of a shape's corners; null when the box is empty.
    QRectF Box(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    // Puts the painter into this surface's fresh state.
    void Prepare();
    void RebuildPen();
    void RebuildBrush();
    void ApplyTransform();

    QImage m_image;
    std::unique_ptr<QPainter> m_ownPainter;
    QPainter* m_painter = nullptr;
    TSize m_size;
    double m_dpr = 1.0;
    QTransform m_world;
    QPen m_pen;
    QBrush m_brush;
    std::optional<TPen> m_builtPen;      // what m_pen was made from
    struct TBuiltPen {
        std::optional<TPen> Source;
        QPen Pen;
    };
    std::array<TBuiltPen, 8> m_recentPens;
    size_t m_nextRecentPen = 0;
    std::optional<TBrush> m_builtBrush;  // what m_brush was made from
};

}  // namespace kartolo
