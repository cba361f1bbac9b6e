/*
 * Checks rules of the viewer that need no window: applying a grid label mode to the pages, reading
 * a scale from typed text, and choosing the next entry in the scale list.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/MapDocument.h"
#include "model/MapPages.h"
#include "viewer/core/CursorText.h"
#include "viewer/core/ViewerLayers.h"

namespace kartolo {
namespace {

TEST(ViewerRulesTest, GridCoordModeSetsTheLabelKindAndKeepsTheShownByte)
{
    struct Row {
        int32_t labels, mode, expected;
    };
    // Mode 0 keeps only the low byte, so 0x7F03FF07 becomes 0x0007; mode 1 turns 0x0005 into
    // 0x0105. Modes 2 and -1 leave the value as it was.
    const Row rows[] = {
        {0x0102, 0, 0x0002}, {0x0005, 1, 0x0105}, {0x7F03FF07, 0, 0x0007},
        {0x0102, 2, 0x0102}, {0x0002, -1, 0x0002},
    };
    for (const Row& row : rows) {
        TMapDocument doc;
        TMapPages& pages = *doc.Pages();
        // Two pages, so that a change reaching only the first one would fail.
        pages.Add(), pages.Add();
        for (int i = 0; i < 2; ++i) pages.Page(i)->SetGridLabels(row.labels);
        ApplyGridCoordMode(pages, row.mode);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(pages.Page(i)->GridLabels(), row.expected) << row.mode;
    }
}

TEST(ViewerRulesTest, ScaleTextIsReadFromItsLeadingDigits)
{
    // A sign or space in front means there are no leading digits, which gives 0; a number too
    // large for 32 bits stops at the maximum.
    const std::pair<const char*, int32_t> rows[] = {
        {"150", 150}, {"25%", 25}, {"abc", 0}, {"", 0}, {"-5", 0}, {" 50", 0},
        {"99999999999", std::numeric_limits<int32_t>::max()},
    };
    for (auto [text, value] : rows) EXPECT_EQ(ScaleFromText(text), value) << text;
}

TEST(ViewerRulesTest, ScaleStepsStopAtTheEndsAndFindTheNeighboursOfOtherScales)
{
    // The result is the index of the entry to select, or -1 when there is none further in that
    // direction.
    EXPECT_EQ(ScaleStep(0, 5, -1), -1);
    EXPECT_EQ(ScaleStep(ScaleItemCount - 1, 400, +1), -1);
    EXPECT_EQ(ScaleStep(ScaleItem100, 100, -1), ScaleItem100 - 1);
    // No item selected: the nearest item past the scale.
    EXPECT_EQ(ScaleStep(-1, 250, -1), 6);  // 200
    EXPECT_EQ(ScaleStep(-1, 250, +1), 7);  // 300
    EXPECT_EQ(ScaleStep(-1, 3, -1), -1);
    EXPECT_EQ(ScaleStep(-1, 1000, +1), -1);
}

}  // namespace
}  // namespace kartolo
