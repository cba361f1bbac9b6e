// Many small parts of a pan become a few rectangles: every pixel of every
// part must stay inside them, none may overlap (a pixel pasted twice is
// harmless, but area counts would lie), and they stay within the view.

#include <gtest/gtest.h>

#include <vector>

#include "render/TileCover.h"

namespace kartolo {
namespace {

struct TCase {
    const char* Name;
    int32_t W, H;
    std::vector<TBox> Boxes;  // as x, y, width, height
};

TEST(TileCoverTest, RectanglesCoverEveryPartOnceWithinTheView)
{
    const TCase cases[] = {
        {"nothing", 100, 80, {}},
        {"a strip along the left edge", 100, 80, {{0, 0, 6, 80}}},
        {"boxes along the top and a thin edge far inside", 1024, 768,
         {{1, 0, 15, 11}, {13, 0, 15, 11}, {30, 2, 40, 9}, {606, 0, 5, 607}, {4, 602, 607, 5}}},
        {"a view not a whole number of tiles, parts at its far corner", 37, 21, {{30, 15, 7, 6}, {0, 20, 37, 1}}},
        {"parts outside the view are cut", 50, 50, {{-10, -10, 15, 15}, {45, 45, 30, 30}}},
        {"one column of tiles with a gap", 64, 64, {{0, 0, 16, 16}, {0, 40, 10, 10}}},
    };
    for (const TCase& c : cases) {
        TTileCover cover(c.W, c.H);
        for (const TBox& b : c.Boxes) cover.Add(b.X, b.Y, b.X + b.Width, b.Y + b.Height);
        const std::vector<TBox> rects = cover.Rectangles();
        std::vector<int> hits(size_t(c.W) * size_t(c.H), 0);
        double area = 0;
        for (const TBox& r : rects) {
            ASSERT_TRUE(r.X >= 0 && r.Y >= 0 && r.Width > 0 && r.Height > 0 && r.X + r.Width <= c.W &&
                        r.Y + r.Height <= c.H)
                << c.Name;
            for (int32_t y = r.Y; y < r.Y + r.Height; ++y)
                for (int32_t x = r.X; x < r.X + r.Width; ++x) ++hits[size_t(y) * size_t(c.W) + size_t(x)];
            area += double(r.Width) * r.Height;
        }
        EXPECT_EQ(area, cover.Area()) << c.Name;
        for (int h : hits) ASSERT_LE(h, 1) << c.Name;
        for (const TBox& b : c.Boxes)
            for (int32_t y = std::max(b.Y, 0); y < std::min(b.Y + b.Height, c.H); ++y)
                for (int32_t x = std::max(b.X, 0); x < std::min(b.X + b.Width, c.W); ++x)
                    ASSERT_EQ(hits[size_t(y) * size_t(c.W) + size_t(x)], 1) << c.Name << " at " << x << "," << y;
    }
}

TEST(TileCoverTest, ManySmallPartsBecomeFewRectangles)
{
    TTileCover cover(1024, 768);
    for (int32_t x = 0; x < 1000; x += 3) cover.Add(x, 0, x + 15, 11);   // along the top
    for (int32_t y = 0; y < 760; y += 5) cover.Add(0, y, 6, y + 7);      // along the left
    const std::vector<TBox> rects = cover.Rectangles();
    EXPECT_LE(rects.size(), 3u);
    EXPECT_LE(cover.Area(), 1024.0 * 16 + 768.0 * 16);
}

}  // namespace
}  // namespace kartolo
