#pragma once
// The parts of a view to paint again, coarsened to square tiles so that
// hundreds of small boxes along the edges become a few rectangles.  Every
// pixel of every box added is inside the rectangles; the rectangles do not
// overlap.

#include <cstdint>
#include <vector>

#include "base/Geometry.h"

namespace kartolo {

class TTileCover {
public:
    static constexpr int32_t Tile = 4;

    TTileCover(int32_t w, int32_t h);

    // The box [l, r) × [t, b), already cut to the view.
    void Add(int32_t l, int32_t t, int32_t r, int32_t b);
    // Pixels of the view inside the covered tiles.
    double Area() const { return m_area; }
    // The covered tiles as rectangles cut to the view: runs along each row
    // of tiles, a run joined with the one below when both span the same columns.
    std::vector<TBox> Rectangles() const;

private:
    double TileArea(int32_t col, int32_t row) const;

    int32_t m_w, m_h, m_cols, m_rows;
    std::vector<uint8_t> m_covered;
    double m_area = 0;
};

}  // namespace kartolo
