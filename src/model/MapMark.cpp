#include "model/MapMark.h"

#include <algorithm>
#include <utility>

#include "base/Chunk.h"
#include "base/SafeMath.h"

namespace kartolo {

namespace {

// Region tests work on pixel centres: a pixel (x, y) belongs to a shape when
// (x + 0.5, y + 0.5) does.  Doubling every coordinate keeps that exact in
// integers: centres become odd, corners even.
int64_t Doubled(int32_t v) { return int64_t(v) * 2; }
int64_t CentreOf(int32_t v) { return int64_t(v) * 2 + 1; }
uint64_t Distance(int64_t a, int64_t b) { return a < b ? uint64_t(b - a) : uint64_t(a - b); }

bool InHalfOpen(int64_t v, int64_t a, int64_t b)
{
    return v >= std::min(a, b) && v < std::max(a, b);
}

bool InRectangle(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return InHalfOpen(x, x1, x2) && InHalfOpen(y, y1, y2);
}

// Hit squares of a line end: 6 x 6 units from v - 3 to v + 3, far edges outside.
bool InEndSquare(int32_t x, int32_t y, int32_t px, int32_t py)
{
    return InHalfOpen(x, int64_t(px) - 3, int64_t(px) + 3) && InHalfOpen(y, int64_t(py) - 3, int64_t(py) + 3);
}

// The ellipse inscribed in [x1, x2) x [y1, y2): with the doubled centre
// offsets u, v and the sizes w, h the test is (u/w)^2 + (v/h)^2 <= 1, taken as
// u^2 h^2 <= w^2 (h^2 - v^2) so that no term exceeds 128 unsigned bits.
bool InEllipse(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const uint64_t w = Distance(x1, x2);
    const uint64_t h = Distance(y1, y2);
    const uint64_t u = Distance(CentreOf(x), int64_t(x1) + x2);
    const uint64_t v = Distance(CentreOf(y), int64_t(y1) + y2);
    if (u > w || v > h) return false;
    using U = unsigned __int128;
    return U(u * u) * (h * h) <= U(w * w) * (h * h - v * v);
}

// Alternate (even-odd) fill of a closed polygon.  A horizontal ray to the
// right of the doubled pixel centre never meets a vertex, since centres are
// odd and vertices even; a centre on an edge counts only for the edge to its
// right, which puts left edges inside and right edges outside.
bool InPolygon(int32_t x, int32_t y, const int32_t (*corners)[2], int count)
{
    const int64_t px = CentreOf(x);
    const int64_t py = CentreOf(y);
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const int64_t ax = Doubled(corners[j][0]), ay = Doubled(corners[j][1]);
        const int64_t bx = Doubled(corners[i][0]), by = Doubled(corners[i][1]);
        if (RayCrossesEdge(ax, ay, bx, by, px, py)) inside = !inside;
    }
    return inside;
}

int32_t AtLeastOne(int64_t value)
{
    const auto narrowed = static_cast<int32_t>(value);
    return narrowed == 0 ? 1 : narrowed;
}

}  // namespace

bool FigureContains(const TMarkFigure& f, int32_t x, int32_t y)
{
    switch (f.Kind) {
    case FigureLine:
        return InEndSquare(x, y, f.X1, f.Y1) || InEndSquare(x, y, f.X2, f.Y2);
    case FigureRectangle:
        return InRectangle(x, y, f.X1, f.Y1, f.X2, f.Y2);
    case FigureEllipse:
    case FigureArc:
        return InEllipse(x, y, f.X1, f.Y1, f.X2, f.Y2);
    case FigureQuad: {
        const int32_t corners[4][2] = {{f.X1, f.Y1}, {f.X2, f.Y2}, {f.X3, f.Y3}, {f.X4, f.Y4}};
        return InPolygon(x, y, corners, 4);
    }
    case FigureTriangle: {
        const int32_t corners[3][2] = {{f.X1, f.Y1}, {f.X2, f.Y2}, {f.X3, f.Y3}};
        return InPolygon(x, y, corners, 3);
    }
    default:
        return false;
    }
}

TMapMark::TMapMark(TParams* descriptors) : m_params(descriptors, this, nullptr)
{
    m_params.LineUp();
}

const TMarkFigure* TMapMark::Figure(int index) const
{
    if (index < 0 || index >= FiguresCount()) return nullptr;
    return &m_figures[size_t(index)];
}

int TMapMark::AddFigure(const TMarkFigure& figure)
{
    m_figures.push_back(figure);
    return FiguresCount() - 1;
}

int TMapMark::AddFigure(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                        int32_t x4, int32_t y4, int32_t penColor, int32_t brushColor, int32_t penWidth)
{
    return AddFigure(TMarkFigure{kind, x1, y1, x2, y2, x3, y3, x4, y4, penColor, brushColor, penWidth});
}

void TMapMark::DeleteFigure(int index)
{
    if (index < 0 || index >= FiguresCount()) return;
    m_figures.erase(m_figures.begin() + index);
}

TMarkBounds TMapMark::Bounds() const
{
    TMarkBounds b;
    if (m_figures.empty()) return b;
    b.MinX = m_figures.front().X1;
    b.MinY = m_figures.front().Y1;
    auto take = [&b](int32_t x, int32_t y) {
        b.MinX = std::min(b.MinX, x);
        b.MinY = std::min(b.MinY, y);
        b.MaxX = std::max(b.MaxX, x);
        b.MaxY = std::max(b.MaxY, y);
    };
    for (const TMarkFigure& f : m_figures) {
        take(f.X1, f.Y1);
        take(f.X2, f.Y2);
        // Only the polygons use points 3 and 4; a triangle still counts its unused point 4.
        if (f.Kind == FigureQuad || f.Kind == FigureTriangle) {
            take(f.X3, f.Y3);
            take(f.X4, f.Y4);
        }
    }
    return b;
}

TSize TMapMark::Extent() const
{
    const TMarkBounds b = Bounds();
    return {AtLeastOne(int64_t(b.MaxX) + b.MinX), AtLeastOne(int64_t(b.MaxY) + b.MinY)};
}

TSize TMapMark::Size() const
{
    const TMarkBounds b = Bounds();
    return {AtLeastOne(int64_t(b.MaxX) - b.MinX), AtLeastOne(int64_t(b.MaxY) - b.MinY)};
}

int TMapMark::FigureAt(int32_t x, int32_t y) const
{
    for (int i = FiguresCount() - 1; i >= 0; --i)
        if (FigureContains(m_figures[size_t(i)], x, y)) return i;
    return -1;
}

namespace {

bool ReadFigure(ByteReader& in, TMarkFigure& f)
{
    int32_t* fields[MarkFigureFields] = {&f.Kind, &f.X1, &f.Y1, &f.X2, &f.Y2, &f.X3, &f.Y3,
                                         &f.X4, &f.Y4, &f.PenColor, &f.BrushColor, &f.PenWidth};
    for (int32_t* field : fields)
        if (!in.ReadI32(*field)) return false;
    return true;
}

void WriteFigure(ByteWriter& out, const TMarkFigure& f)
{
    for (int32_t field : {f.Kind, f.X1, f.Y1, f.X2, f.Y2, f.X3, f.Y3, f.X4, f.Y4, f.PenColor, f.BrushColor, f.PenWidth})
        out.WriteI32(field);
}

}  // namespace

size_t TMapMark::Read(const ByteReader& in, size_t offset)
{
    m_figures.clear();
    // A read replaces the whole symbol: values start empty and are only
    // filled from a value chunk, so stale values never survive.
    m_params.Clear();
    const auto header = ReadChunkHeader(in, offset);
    if (!header) {
        m_params.LineUp();
        return 0;
    }
    ByteReader payload = PayloadReader(in, *header);
    int32_t count = 0;
    // A count that the payload cannot hold marks a damaged chunk: nothing of
    // it is trusted, and nothing is allocated for it.
    if (header->tag == MarkTag::Symbol && payload.ReadI32(count) && count >= 0 &&
        size_t(count) <= payload.Remaining() / MarkFigureBytes) {
        m_figures.resize(size_t(count));
        for (TMarkFigure& f : m_figures) ReadFigure(payload, f);
        if (!payload.AtEnd()) m_params.ReadLinedUp(payload, payload.Pos());
    }
    m_params.LineUp();
    return header->End();
}

void TMapMark::Write(ByteWriter& out) const
{
    ChunkScope scope(out, MarkTag::Symbol);
    out.WriteI32(FiguresCount());
    for (const TMarkFigure& f : m_figures) WriteFigure(out, f);
    m_params.Write(out);
}

}  // namespace kartolo
