#pragma once
// Which of a list of boxes may meet a view, answered in list order, so that
// drawing the answer draws exactly what drawing the whole list would.
//
// Boxes are grouped by the size of their larger side (powers of two).  Each
// group has a uniform grid whose cells are at least as large as its boxes,
// and each box is filed once, in the cell of its top-left corner; a query
// widens its box by the group's largest side to the left and the top.  A
// group whose boxes are all too small for the caller's minimum side is not
// looked at, which is how tiny objects of a big map cost nothing at a small
// scale.  Boxes with a negative size (only damaged files have them) are
// always answered.

#include <cstdint>
#include <span>
#include <vector>

#include "base/Geometry.h"

namespace kartolo {

class TSpatialIndex {
public:
    void Build(std::span<const TBox> boxes);
    int32_t Count() const { return m_count; }

    // Appends to `out`, ascending, the index of every box that may meet the
    // closed box [left, right] × [top, bottom] and whose larger side may be
    // `minSide` or more.  Every box that does is among them.
    void Query(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t minSide,
               std::vector<int32_t>& out) const;

private:
    struct Group {
        // The larger sides of the group's boxes lie from MinSide to MaxSide.
        int64_t MinSide = 0;
        int64_t MaxSide = 0;
        int64_t X0 = 0, Y0 = 0, Cell = 1;
        int64_t Nx = 1, Ny = 1;
        // Cell c holds Items[Start[c] .. Start[c + 1]), ascending.
        std::vector<int32_t> Start;
        std::vector<int32_t> Items;
        // The larger side of each item, so that a query with a minimum side
        // passes over small boxes without looking at their objects.
        std::vector<int32_t> Sides;
    };

    static int GroupOf(const TBox& box);
    void BuildGroup(Group& group, std::span<const TBox> boxes, const std::vector<int32_t>& members);
    void QueryGroup(const Group& group, int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t minSide,
                    std::vector<int32_t>& out) const;
    void PutInOrder(std::vector<int32_t>& out, size_t from) const;

    int32_t m_count = 0;
    std::vector<Group> m_groups;
    std::vector<int32_t> m_always;
    mutable std::vector<uint64_t> m_marks;
};

// `values` holds runs that are each ascending, starting at `starts`
// (ascending, the first 0); afterwards it holds their union, ascending,
// each value once.  Answers to several queries come as such runs: merging
// them costs far less than sorting the lot.
void UniteAscendingRuns(std::vector<int32_t>& values, std::vector<size_t>& starts);

}  // namespace kartolo
