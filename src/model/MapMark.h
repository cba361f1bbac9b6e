#pragma once
// A symbol: an ordered list of figures (later ones drawn above earlier ones)
// with parameter values described by its table's descriptors (chunk 0x00120001).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Geometry.h"
#include "base/RefCounted.h"
#include "model/MarkFigure.h"
#include "model/ObjectParam.h"
#include "model/Params.h"

namespace kartolo {

class TMapMark : public TRefCounted {
public:
    // The descriptors belong to the table; the values are lined up with them.
    explicit TMapMark(TParams* descriptors);

    int FiguresCount() const { return int(m_figures.size()); }
    // None outside 0 .. FiguresCount() - 1.
    const TMarkFigure* Figure(int index) const;
    const std::vector<TMarkFigure>& Figures() const { return m_figures; }
    // Returns the index of the new last figure.
    int AddFigure(const TMarkFigure& figure);
    int AddFigure(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                  int32_t x4, int32_t y4, int32_t penColor, int32_t brushColor, int32_t penWidth);
    // Ignored outside the range.
    void DeleteFigure(int index);
    void ClearFigures() { m_figures.clear(); }

    TMarkBounds Bounds() const;
    // (maxX + minX, maxY + minY): the box from the origin with the left and top
    // margins repeated on the far side; a 0 component becomes 1.
    TSize Extent() const;
    // (maxX - minX, maxY - minY); a 0 component becomes 1.
    TSize Size() const;
    // The last figure that contains the point, or -1.
    int FigureAt(int32_t x, int32_t y) const;

    TObjectParam* Params() const { return &m_params; }
    TParams* Descriptors() const { return m_params.Descriptors(); }

    // Returns the offset after the chunk, or 0 when no whole chunk stands at `offset`.
    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;

private:
    std::vector<TMarkFigure> m_figures;
    // Part of the symbol: a reference to the values is one to the symbol.
    mutable TObjectParam m_params;
};

// Whether one figure contains the point, with region edge rules: left and top
// edges inside, right and bottom edges outside.
bool FigureContains(const TMarkFigure& figure, int32_t x, int32_t y);

}  // namespace kartolo
