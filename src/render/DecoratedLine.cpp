#include "render/DecoratedLine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/MapMark.h"
#include "render/RenderMath.h"
#include "render/SymbolPainter.h"

namespace kartolo {
namespace {

struct TChain {
    int64_t Pitch = 1;
    int64_t Band = 1;
    int32_t E1 = 0;
    int32_t E2 = 0;
    double Scale = 100;
    bool ConstSize = false;
    // How far a copy reaches before and after its origin along the line, in
    // pixels, with room for pens and rounding.
    double Before = 0;
    double After = 0;
};

TChain MakeChain(const TMapMark& symbol, double d, bool constSize)
{
    TChain chain;
    const TSize extent = symbol.Extent();
    chain.Pitch = extent.Width;
    chain.Band = extent.Height;
    if (!constSize) {
        chain.Pitch = RoundScaledExtent(d, extent.Width);
        chain.Band = RoundScaledExtent(d, extent.Height);
    }
    // A symbol that shrinks to no pitch at a small scale would never advance.
    chain.Pitch = std::max<int64_t>(chain.Pitch, 1);
    chain.E1 = ScalePx(d, 1);
    chain.E2 = ScalePx(d, 2);
    chain.Scale = d;
    chain.ConstSize = constSize;

    const TMarkBounds bounds = symbol.Bounds();
    int32_t pen = 0;
    for (const TMarkFigure& f : symbol.Figures()) pen = std::max(pen, f.PenWidth);
    const double k = constSize ? 1.0 : std::abs(d) * 0.01;
    const double slack = 2 + pen * k + (constSize ? 0 : k);
    chain.Before = std::max(0.0, -std::min(bounds.MinX, 0) * k) + slack;
    chain.After = std::max(bounds.MaxX, 0) * k + slack;
    return chain;
}

// The part [tMin, tMax] of the line x0 + t·cos, y0 + t·sin that lies within
// the surface grown by `margin`; false when none does.
bool VisibleSpan(TSize surface, double x0, double y0, double cos, double sin, double margin, double& tMin,
                 double& tMax)
{
    tMin = -1e300;
    tMax = 1e300;
    auto clip = [&](double start, double step, double low, double high) {
        if (step == 0) return start >= low && start <= high;
        double a = (low - start) / step, b = (high - start) / step;
        if (a > b) std::swap(a, b);
        tMin = std::max(tMin, a);
        tMax = std::min(tMax, b);
        return tMin <= tMax;
    };
    return clip(x0, cos, -margin, surface.Width + margin) && clip(y0, sin, -margin, surface.Height + margin);
}

int32_t Clamp32(int64_t v) { return ClampToInt32(v); }

void DrawCopy(Canvas& canvas, const TMapMark& symbol, const TChain& chain, int64_t q, int64_t top)
{
    if (chain.ConstSize) {
        DrawSymbol(symbol, canvas, Clamp32(q), Clamp32(top), 100, SymbolMode::Decoration);
        return;
    }
    DrawSymbol(symbol, canvas, RoundUnscaled(q, chain.Scale), RoundUnscaled(top, chain.Scale), chain.Scale,
               SymbolMode::Normal);
}

// Draws the copies of one segment and returns the carry for the next.
int64_t DrawSegment(Canvas& canvas, const TMapMark& symbol, const TChain& chain, TPoint a, TPoint b, int64_t carry)
{
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    const float s = float(std::sqrt(dx * dx + dy * dy));
    if (s == 0) return carry;
    const double cos = dx / s, sin = dy / s;
    const int64_t x0 = a.X, y0 = a.Y;
    const int64_t end = x0 + RoundHalfAway(s);
    const int64_t first = x0 + carry;
    const int64_t count = first < end ? (end - first + chain.Pitch - 1) / chain.Pitch : 0;
    const int64_t nextCarry = std::abs(end - (first + count * chain.Pitch)) - chain.Pitch;

    const int64_t half = (chain.Band + chain.E2) / 2;
    double tMin = 0, tMax = 0;
    if (!VisibleSpan(canvas.Size(), double(x0), double(y0), cos, sin, double(half) + 2, tMin, tMax))
        return nextCarry;

    canvas.SetRotation(double(x0), double(y0), cos, sin);
    auto device = [&](double x, double y) {
        return TPoint{TruncToInt32(double(x0) + (x - x0) * cos - (y - y0) * sin),
                      TruncToInt32(double(y0) + (x - x0) * sin + (y - y0) * cos)};
    };
    const double left = double(x0 - chain.E1), right = double(x0) + s + chain.E1;
    const double top = double(y0 - half), bottom = double(y0 + half);
    const std::array<TPoint, 4> band{device(left, top), device(right, top), device(right, bottom),
                                     device(left, bottom)};
    canvas.SetClipPolygon(band);

    // Copies wholly outside the surface draw nothing; they are stepped over
    // so that a long segment far beyond the view costs no more than its
    // visible part.
    const double offset = double(first - x0);
    const double from = std::ceil((tMin - chain.After - offset) / double(chain.Pitch));
    const double to = std::floor((tMax + chain.Before - offset) / double(chain.Pitch));
    const int64_t kFirst = int64_t(std::clamp(from, 0.0, double(count)));
    const int64_t kLast = int64_t(std::clamp(to, -1.0, double(count - 1)));
    const int64_t symbolTop = y0 - chain.Band / 2;
    for (int64_t k = kFirst; k <= kLast; ++k) DrawCopy(canvas, symbol, chain, first + k * chain.Pitch, symbolTop);
    return nextCarry;
}

}  // namespace

void DrawDecoratedLine(Canvas& canvas, std::span<const TPoint> points, const TMapMark& symbol, double d,
                       bool constSize)
{
    const TChain chain = MakeChain(symbol, d, constSize);
    int64_t carry = 0;
    for (size_t i = 1; i < points.size(); ++i) carry = DrawSegment(canvas, symbol, chain, points[i - 1], points[i], carry);
    canvas.ResetTransform();
}

}  // namespace kartolo
