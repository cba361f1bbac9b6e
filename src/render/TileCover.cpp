/*
 * Marks the tiles that added boxes touch in a row-major byte grid and merges the marked tiles into
 * rectangles. Add sums the area while it marks; Rectangles only reads the grid, so boxes may come
 * in any order, also after a call to it.
 */
#include "render/TileCover.h"

#include <algorithm>

namespace kartolo {

// Rounding up gives a partial tile its own column: a width of 10 makes (10 + 3) / 4 = 3 columns,
// the last one 2 pixels wide.
TTileCover::TTileCover(int32_t w, int32_t h)
    : m_w(std::max(w, 0)), m_h(std::max(h, 0)), m_cols((m_w + Tile - 1) / Tile), m_rows((m_h + Tile - 1) / Tile),
      m_covered(size_t(m_cols) * size_t(m_rows), 0)
{
}

double TTileCover::TileArea(int32_t col, int32_t row) const
{
    const int32_t w = std::min(Tile, m_w - col * Tile), h = std::min(Tile, m_h - row * Tile);
    return double(w) * h;
}

void TTileCover::Add(int32_t l, int32_t t, int32_t r, int32_t b)
{
    l = std::max(l, 0), t = std::max(t, 0), r = std::min(r, m_w), b = std::min(b, m_h);
    if (r <= l || b <= t) return;
    // The ends are exclusive, hence the step back by one: r = 8 ends in column 7 / 4 = 1 and
    // leaves column 2 alone.
    for (int32_t row = t / Tile; row <= (b - 1) / Tile; ++row) {
        for (int32_t col = l / Tile; col <= (r - 1) / Tile; ++col) {
            uint8_t& tile = m_covered[size_t(row) * size_t(m_cols) + size_t(col)];
            // Overlapping boxes must not count a tile's area twice.
            if (tile) continue;
            tile = 1;
            m_area += TileArea(col, row);
        }
    }
}

std::vector<TBox> TTileCover::Rectangles() const
{
    struct TRun {
        int32_t From, To, Top, Rows;
    };
    std::vector<TBox> out;
    std::vector<TRun> open, next;
    auto close = [&](const TRun& run) {
        const int32_t x = run.From * Tile, y = run.Top * Tile;
        out.push_back({x, y, std::min(run.To * Tile, m_w) - x, std::min((run.Top + run.Rows) * Tile, m_h) - y});
    };
    // The extra pass at m_rows finds no runs, so it closes those still open at the bottom edge.
    for (int32_t row = 0; row <= m_rows; ++row) {
        next.clear();
        for (int32_t col = 0; row < m_rows && col < m_cols;) {
            if (!m_covered[size_t(row) * size_t(m_cols) + size_t(col)]) {
                ++col;
                continue;
            }
            const int32_t from = col;
            while (col < m_cols && m_covered[size_t(row) * size_t(m_cols) + size_t(col)]) ++col;
            next.push_back({from, col, row, 1});
        }
        // Runs of the row above that this row continues grow; the others end.
        for (const TRun& run : open) {
            const auto same = std::find_if(next.begin(), next.end(),
                                           [&run](const TRun& n) { return n.From == run.From && n.To == run.To; });
            if (same != next.end()) {
                same->Top = run.Top;
                same->Rows = run.Rows + 1;
            } else {
                close(run);
            }
        }
        open.swap(next);
    }
    return out;
}

}  // namespace kartolo
