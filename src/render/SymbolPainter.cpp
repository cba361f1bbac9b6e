/*
 * Draws a symbol's figures in their stored order, so later ones paint over earlier ones. Each
 * figure of a known kind sets its own pen and brush, has its points scaled to pixels and ends in
 * one canvas call.
 */
#include "render/SymbolPainter.h"

#include <array>

#include "model/MapMark.h"
#include "render/RenderMath.h"

namespace kartolo {
namespace {

bool KnownKind(int32_t kind) { return kind >= FigureLine && kind <= FigureArc; }

TPen FigurePen(const TMarkFigure& figure, double d, SymbolMode mode)
{
    const int32_t width = ScalePx(d, figure.PenWidth);
    if (figure.PenColor == -1) return TPen::None();
    // In Normal mode a line whose width scales to zero gets no pen, but the outline of another
    // figure, or a line in any other mode, still gets a pen of width 0.
    if (figure.Kind == FigureLine && mode == SymbolMode::Normal && width <= 0) return TPen::None();
    // A negative width (only a damaged symbol has one) draws as the thinnest pen.
    return TPen::Solid(width > 0 ? width : 0, figure.PenColor);
}

}  // namespace

void DrawSymbol(const TMapMark& symbol, Canvas& canvas, int32_t ox, int32_t oy, double d,
                SymbolMode mode)
{
    for (const TMarkFigure& f : symbol.Figures()) {
        if (!KnownKind(f.Kind)) continue;
        canvas.SetPen(FigurePen(f, d, mode));
        canvas.SetBrush(f.BrushColor == -1 ? TBrush::Hollow() : TBrush::Solid(f.BrushColor));
        auto at = [&](int32_t x, int32_t y) {
            // The origin is added before scaling, in 64 bits, so the sum cannot overflow and
            // figures that share a point also share its pixel.
            return TPoint{ScalePx(d, int64_t(ox) + x), ScalePx(d, int64_t(oy) + y)};
        };
        const std::array<TPoint, 4> p{at(f.X1, f.Y1), at(f.X2, f.Y2), at(f.X3, f.Y3), at(f.X4, f.Y4)};
        switch (f.Kind) {
        case FigureLine: canvas.DrawLine(p[0].X, p[0].Y, p[1].X, p[1].Y); break;
        case FigureRectangle: canvas.DrawRectangle(p[0].X, p[0].Y, p[1].X, p[1].Y); break;
        case FigureEllipse: canvas.DrawEllipse(p[0].X, p[0].Y, p[1].X, p[1].Y); break;
        case FigureQuad: canvas.DrawPolygon(std::span<const TPoint>(p.data(), 4)); break;
        case FigureTriangle: canvas.DrawPolygon(std::span<const TPoint>(p.data(), 3)); break;
        case FigureArc:
            canvas.DrawArc(p[0].X, p[0].Y, p[1].X, p[1].Y, p[2].X, p[2].Y, p[3].X, p[3].Y);
            break;
        default: break;
        }
    }
}

}  // namespace kartolo
