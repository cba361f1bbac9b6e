/*
 * Finds which boxes of a list may meet a rectangle, using a separate grid for each class of box
 * size. Build sorts the boxes into groups and lays each grid out in flat arrays; Query gathers
 * candidates from the grids, adds the boxes of negative size and puts the lot in list order.
 * Answers are positions in the span given to Build, so they hold only while that list keeps its
 * order. Candidates come from whole cells and are not tested against the rectangle, so some may
 * lie outside it.
 */
#include "render/SpatialIndex.h"

#include <algorithm>
#include <bit>

namespace kartolo {
namespace {

// Cells per side of a group's grid at most, so that a sparse group stays small.
constexpr int64_t MaxCellsPerSide = 512;
constexpr int NoGroup = -1;

// Plain division rounds toward zero and would put a point just left of the grid in column 0: with
// cells of 8, -1 / 8 is 0, while this gives -1. b must be positive.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

int TSpatialIndex::GroupOf(const TBox& box)
{
    if (box.Width < 0 || box.Height < 0) return NoGroup;
    const uint32_t side = uint32_t(std::max(box.Width, box.Height));
    // Side 5 has bit width 3 and goes to group 2, which holds 4 to 7; sides 0 and 1 share group 0.
    return side < 2 ? 0 : std::bit_width(side) - 1;
}

void TSpatialIndex::Build(std::span<const TBox> boxes)
{
    m_count = int32_t(boxes.size());
    m_groups.clear();
    m_always.clear();
    std::vector<std::vector<int32_t>> members(33);
    for (int32_t i = 0; i < m_count; ++i) {
        const int group = GroupOf(boxes[size_t(i)]);
        if (group == NoGroup) m_always.push_back(i);
        else members[size_t(group)].push_back(i);
    }
    for (size_t g = 0; g < members.size(); ++g) {
        if (members[g].empty()) continue;
        Group& group = m_groups.emplace_back();
        group.MinSide = g == 0 ? 0 : int64_t(1) << g;
        group.MaxSide = (int64_t(1) << (g + 1)) - 1;
        BuildGroup(group, boxes, members[g]);
    }
    m_marks.assign((size_t(m_count) + 63) / 64, 0);
}

void TSpatialIndex::BuildGroup(Group& group, std::span<const TBox> boxes, const std::vector<int32_t>& members)
{
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    for (int32_t i : members) {
        const TBox& b = boxes[size_t(i)];
        minX = std::min<int64_t>(minX, b.X), maxX = std::max<int64_t>(maxX, b.X);
        minY = std::min<int64_t>(minY, b.Y), maxY = std::max<int64_t>(maxY, b.Y);
    }
    const int64_t extent = std::max(maxX - minX, maxY - minY) + 1;
    // A wide spread of corners enlarges the cells: sides 4 to 7 over an extent of 10240 get cells
    // of 20 instead of 8, which keeps the grid to 512 columns.
    group.Cell = std::max(group.MaxSide + 1, (extent + MaxCellsPerSide - 1) / MaxCellsPerSide);
    group.X0 = minX, group.Y0 = minY;
    group.Nx = (maxX - minX) / group.Cell + 1;
    group.Ny = (maxY - minY) / group.Cell + 1;
    auto cellOf = [&](const TBox& b) {
        return size_t(((int64_t(b.Y) - group.Y0) / group.Cell) * group.Nx + (int64_t(b.X) - group.X0) / group.Cell);
    };
    // Counts go in one slot late so that the running sum turns them into start positions: cells
    // holding 2, 0 and 3 items give 0, 2, 2, 5.
    group.Start.assign(size_t(group.Nx * group.Ny) + 1, 0);
    for (int32_t i : members) ++group.Start[cellOf(boxes[size_t(i)]) + 1];
    for (size_t c = 1; c < group.Start.size(); ++c) group.Start[c] += group.Start[c - 1];
    group.Items.resize(members.size());
    group.Sides.resize(members.size());
    std::vector<int32_t> fill(group.Start.begin(), group.Start.end() - 1);
    for (int32_t i : members) {
        const TBox& b = boxes[size_t(i)];
        const size_t at = size_t(fill[cellOf(b)]++);
        group.Items[at] = i;
        group.Sides[at] = std::max(b.Width, b.Height);
    }
}

void TSpatialIndex::QueryGroup(const Group& group, int64_t left, int64_t top, int64_t right, int64_t bottom,
                               int64_t minSide, std::vector<int32_t>& out) const
{
    // A box meets the query only when its corner lies at most MaxSide to
    // the left of (or above) the query.
    const int64_t ix0 = std::max<int64_t>(0, FloorDiv(left - group.MaxSide - group.X0, group.Cell));
    const int64_t iy0 = std::max<int64_t>(0, FloorDiv(top - group.MaxSide - group.Y0, group.Cell));
    // A query wholly left of the grid gives a negative column here, and the test below then ends
    // the search.
    const int64_t ix1 = std::min(group.Nx - 1, FloorDiv(right - group.X0, group.Cell));
    const int64_t iy1 = std::min(group.Ny - 1, FloorDiv(bottom - group.Y0, group.Cell));
    if (ix0 > ix1 || iy0 > iy1) return;
    for (int64_t iy = iy0; iy <= iy1; ++iy) {
        const size_t row = size_t(iy * group.Nx);
        // Cells of one row lie side by side in Items, so columns ix0 to ix1 are one unbroken
        // range.
        const size_t begin = size_t(group.Start[row + size_t(ix0)]), end = size_t(group.Start[row + size_t(ix1) + 1]);
        if (minSide <= group.MinSide) {
            out.insert(out.end(), group.Items.begin() + ptrdiff_t(begin), group.Items.begin() + ptrdiff_t(end));
            continue;
        }
        for (size_t k = begin; k < end; ++k)
            if (group.Sides[k] >= minSide) out.push_back(group.Items[k]);
    }
}

// Candidates come cell by cell; a few are sorted, many are put in order
// through a bit per box.
void TSpatialIndex::PutInOrder(std::vector<int32_t>& out, size_t from) const
{
    const size_t found = out.size() - from;
    // Of 1000 boxes, 62 candidates are sorted and 63 go through the bits. Marking loses nothing,
    // since each box is filed once, in one group or in m_always.
    if (found * 16 < size_t(m_count)) {
        std::sort(out.begin() + ptrdiff_t(from), out.end());
        return;
    }
    for (size_t i = from; i < out.size(); ++i) m_marks[size_t(out[i]) / 64] |= uint64_t(1) << (out[i] % 64);
    out.resize(from);
    for (size_t w = 0; w < m_marks.size(); ++w) {
        for (uint64_t bits = m_marks[w]; bits != 0; bits &= bits - 1)
            out.push_back(int32_t(w * 64 + size_t(std::countr_zero(bits))));
        // The next query needs every word to start at zero.
        m_marks[w] = 0;
    }
}

void UniteAscendingRuns(std::vector<int32_t>& values, std::vector<size_t>& starts)
{
    // Neighbouring runs merge pairwise until one is left.
    while (starts.size() > 1) {
        size_t kept = 0;
        for (size_t r = 0; r < starts.size(); r += 2) {
            if (r + 1 < starts.size()) {
                const size_t end = r + 2 < starts.size() ? starts[r + 2] : values.size();
                std::inplace_merge(values.begin() + ptrdiff_t(starts[r]), values.begin() + ptrdiff_t(starts[r + 1]),
                                   values.begin() + ptrdiff_t(end));
            }
            // kept never passes r, so the starts still to be read are intact. An odd last run is
            // carried over: starts 0, 3, 5 become 0, 5.
            starts[kept++] = starts[r];
        }
        starts.resize(kept);
    }
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

void TSpatialIndex::Query(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t minSide,
                          std::vector<int32_t>& out) const
{
    const size_t from = out.size();
    // Added before the rectangle is looked at, so even an inverted one gets them, and minSide does
    // not apply to them.
    out.insert(out.end(), m_always.begin(), m_always.end());
    if (left <= right && top <= bottom) {
        for (const Group& group : m_groups)
            if (group.MaxSide >= minSide) QueryGroup(group, left, top, right, bottom, minSide, out);
    }
    PutInOrder(out, from);
}

}  // namespace kartolo
