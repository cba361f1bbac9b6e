// The network state selector: layout of the grid, what a click does, where
// the pop-up opens and how a state's symbol lands in its cell.

#include <QImage>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include "editors/MapStateSelector.h"
#include "networks/CommFixture.h"

namespace kartolo {
namespace {

using namespace CommNodeFlag;

// Three switchable bits per node: state i sets node 0 from i % 8 and node 1
// from i / 8, so every state of a test object is told apart by CurrentState.
int32_t SwitchBits(int v) { return (v & 1 ? Conducts : 0) | (v & 2 ? Source : 0) | (v & 4 ? Bound : 0); }

struct SelectorFixture : test::CommFixture {
    int notified = 0;
    TMapStateSelector selector{[this] { ++notified; }};

    int FilledSymbol(int32_t width, int32_t height, TColor color)
    {
        TMapMarks* marks = doc->CommMarks();
        const int index = marks->Add();
        marks->Item(index)->AddFigure(FigureRectangle, 0, 0, width, height, 0, 0, 0, 0, -1, color, 0);
        return index;
    }

    // A symbol object with `count` distinct stored states, in state `current`.
    TMapComm* WithStates(int count, int current = 0, int mark = -1)
    {
        if (mark < 0) mark = FilledSymbol(10, 10, 0x0000FF);
        TMapComm* object = Symbol(0, mark, {{100, 100}, {120, 100}});
        for (int i = 0; i < count; ++i) {
            object->Node(0)->SetFlags(Created | SwitchBits(i % 8));
            object->Node(1)->SetFlags(Created | SwitchBits(i / 8));
            object->State()->Store();
        }
        if (count > 0) object->SetStatus(current);
        return object;
    }

    void Click(int col, int row)
    {
        TMapStateGrid* grid = selector.Grid();
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(col, row).center());
    }
};

QRgb Rgb(TColor color) { return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF) & 0xFFFFFF; }

TEST(StateSelector, GridHasSevenColumnsAndCountDivSevenPlusOneRows)
{
    struct Row {
        int count, cols, rows, lastState;
    };
    for (const Row& r : {Row{1, 1, 1, 0}, Row{7, 7, 2, 6}, Row{8, 7, 2, 7}, Row{14, 7, 3, 13}}) {
        SCOPED_TRACE(r.count);
        SelectorFixture f;
        f.selector.Show(f.WithStates(r.count), 10, 10);
        ASSERT_TRUE(f.selector.isVisible());
        const TMapStateGrid* grid = f.selector.Grid();
        EXPECT_EQ(grid->ColCount(), r.cols);
        EXPECT_EQ(grid->RowCount(), r.rows);
        EXPECT_EQ(grid->size(), QSize(r.cols * 32 + 5, r.rows * 32 + 5));
        EXPECT_EQ(f.selector.size(), grid->size() + QSize(12, 12));
        // The cell of the last state answers; the cell after it is empty.
        const int last = r.lastState;
        EXPECT_EQ(grid->StateAt(grid->CellRect(last % 7, last / 7).center()), last);
        const int next = last + 1;
        if (next % 7 < r.cols) {
            EXPECT_EQ(grid->StateAt(grid->CellRect(next % 7, next / 7).center()), -1);
        }
    }
}

TEST(StateSelector, SelectsTheCellOfTheCurrentStateOrNone)
{
    SelectorFixture f;
    TMapComm* object = f.WithStates(10, 8);
    f.selector.Show(object, 10, 10);
    EXPECT_EQ(f.selector.Grid()->Col(), 1);
    EXPECT_EQ(f.selector.Grid()->Row(), 1);

    object->Node(1)->SetFlags(Created | Conducts | Source | Bound);  // no stored state matches
    ASSERT_EQ(object->State()->CurrentState(), -1);
    f.selector.Show(object, 10, 10);
    EXPECT_TRUE(f.selector.isVisible());
    EXPECT_EQ(f.selector.Grid()->Col(), -1);
    EXPECT_EQ(f.selector.Grid()->Row(), -1);
}

TEST(StateSelector, ClickOnAStateAppliesItRebuildsAndNotifies)
{
    SelectorFixture f;
    const int plain = f.FilledSymbol(10, 10, 0x0000FF), other = f.FilledSymbol(10, 10, 0xFF0000);
    TMapComm* object = f.Symbol(0, plain, {{100, 100}, {120, 100}});
    object->State()->Store();
    // State 1 makes node 0 a feed point and shows another symbol.
    object->Node(0)->SetFlags(Initial | Source);
    object->SetMarkIndex(other);
    object->State()->Store();
    object->SetStatus(0);
    ASSERT_FALSE(object->Node(0)->Has(Active));

    f.selector.Show(object, 10, 10);
    ASSERT_EQ(f.selector.CommObject(), object);
    f.Click(1, 0);
    EXPECT_EQ(object->State()->CurrentState(), 1);
    EXPECT_EQ(object->MarkIndex(), other);
    EXPECT_TRUE(object->Node(0)->Has(Active)) << "the activity model was not rebuilt";
    EXPECT_EQ(f.notified, 1);
    EXPECT_FALSE(f.selector.isVisible());
    EXPECT_EQ(f.selector.CommObject(), nullptr);
}

TEST(StateSelector, ClickOnAnEmptyCellOrTheFrameDoesNothing)
{
    SelectorFixture f;
    TMapComm* object = f.WithStates(8, 3);
    f.selector.Show(object, 10, 10);
    f.Click(1, 1);
    TMapStateGrid* grid = f.selector.Grid();
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(0, 0));
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(grid->width() - 1, 5));
    EXPECT_TRUE(f.selector.isVisible());
    EXPECT_EQ(f.selector.CommObject(), object);
    EXPECT_EQ(object->State()->CurrentState(), 3);
    EXPECT_EQ(f.notified, 0);
}

TEST(StateSelector, ObjectWithoutStatesOpensNothing)
{
    SelectorFixture f;
    f.selector.Show(f.WithStates(3), 10, 10);
    ASSERT_TRUE(f.selector.isVisible());
    // Opening for an object without states closes the previous pop-up.
    f.selector.Show(f.WithStates(0), 10, 10);
    EXPECT_FALSE(f.selector.isVisible());
    EXPECT_EQ(f.selector.CommObject(), nullptr);
    f.selector.Show(nullptr, 10, 10);
    EXPECT_FALSE(f.selector.isVisible());
}

TEST(StateSelector, PopupGoesToTheOtherSideOfThePointNearTheScreenEdges)
{
    const TBox screen{0, 0, 800, 600};
    const TSize grid{229, 69}, popup{241, 81};
    struct Row {
        TPoint at, expected;
    };
    for (const Row& r : {Row{{10, 10}, {10, 10}},
                         Row{{571, 531}, {571, 531}},    // the grid just fits
                         Row{{572, 10}, {331, 10}},      // one pixel too wide: left by the pop-up width
                         Row{{10, 532}, {10, 451}},
                         Row{{790, 590}, {549, 509}}}) {
        SCOPED_TRACE(testing::Message() << r.at.X << "," << r.at.Y);
        EXPECT_EQ(PlaceStatePopup(r.at, grid, popup, screen), r.expected);
    }
    // A screen that does not start at the origin.
    EXPECT_EQ(PlaceStatePopup({1700, 10}, grid, popup, {1000, 0, 800, 600}), (TPoint{1459, 10}));

    SelectorFixture f;
    f.selector.Show(f.WithStates(1), 10, 10);
    EXPECT_EQ(f.selector.pos(), QPoint(10, 10));
    const QRect area = f.selector.screen()->geometry();
    const QPoint corner = area.bottomRight();
    f.selector.Show(f.WithStates(1), corner.x(), corner.y());
    EXPECT_EQ(f.selector.pos(), corner - QPoint(f.selector.width(), f.selector.height()));
}

TEST(StateSelector, PictureKeepsItsSizeWhenItFitsElseShrinksIntoTheMargin)
{
    const TBox cell{64, 32, 32, 32};
    struct Row {
        TSize picture;
        TBox expected;
    };
    for (const Row& r : {Row{{12, 12}, {64 + 10, 32 + 10, 12, 12}},
                         Row{{5, 5}, {64 + 13, 32 + 13, 5, 5}},   // (24 - 5) / 2 = 9
                         Row{{24, 24}, {64 + 4, 32 + 4, 24, 24}},
                         Row{{25, 10}, {64 + 4, 32 + 11, 24, 9}},  // 10 × 24 / 25 = 9
                         Row{{10, 50}, {64 + 14, 32 + 4, 4, 24}},  // 10 × 24 / 50 = 4
                         Row{{48, 48}, {64 + 4, 32 + 4, 24, 24}},
                         Row{{30, 20}, {64 + 4, 32 + 8, 24, 16}}}) {
        SCOPED_TRACE(testing::Message() << r.picture.Width << "x" << r.picture.Height);
        EXPECT_EQ(FitStatePicture(cell, r.picture), r.expected);
    }
}

// The cell's pixels: the background of the cell and what the symbol left
// at a few points, relative to the cell's top-left corner.
struct CellPixels {
    QImage image;
    QRect cell;
    QRgb At(int x, int y) const { return image.pixel(cell.left() + x, cell.top() + y) & 0xFFFFFF; }
};

CellPixels Paint(SelectorFixture& f, TMapComm* object, int col, int row)
{
    f.selector.Show(object, 10, 10);
    TMapStateGrid* grid = f.selector.Grid();
    return {grid->grab().toImage(), grid->CellRect(col, row)};
}

TEST(StateSelector, CellShowsTheSymbolOnItsBackground)
{
    {
        // 10 × 10 symbol: a 12 × 12 picture centred at (10, 10); the filled
        // rectangle covers pixels 0 .. 8 of it.
        SelectorFixture f;
        TMapComm* object = f.WithStates(2, 0);
        for (int state : {0, 1}) {
            SCOPED_TRACE(state);
            const CellPixels p = Paint(f, object, state, 0);
            const TColor background = state == 0 ? TMapStateGrid::SelectedColor : TMapStateGrid::CellColor;
            EXPECT_EQ(p.At(1, 1), Rgb(background));
            EXPECT_EQ(p.At(9, 9), Rgb(background));
            EXPECT_EQ(p.At(10, 10), Rgb(0x0000FF));
            EXPECT_EQ(p.At(18, 18), Rgb(0x0000FF));
            EXPECT_EQ(p.At(21, 21), Rgb(background));
        }
    }
    {
        // 46 × 46: a 48-pixel picture shrunk to 24 inside the margin.
        SelectorFixture f;
        TMapComm* object = f.WithStates(1, 0, f.FilledSymbol(46, 46, 0xFF0000));
        const CellPixels p = Paint(f, object, 0, 0);
        EXPECT_EQ(p.At(3, 3), Rgb(TMapStateGrid::SelectedColor));
        EXPECT_EQ(p.At(4, 4), Rgb(0xFF0000));
        EXPECT_EQ(p.At(16, 16), Rgb(0xFF0000));
        EXPECT_EQ(p.At(28, 28), Rgb(TMapStateGrid::SelectedColor));
    }
}

TEST(StateSelector, HugeSymbolBoxStillDrawsItsCell)
{
    // A damaged map can give a symbol a box of 100000 units; the state's
    // picture must neither take gigabytes nor vanish.
    SelectorFixture f;
    TMapComm* object = f.WithStates(1, 0, f.FilledSymbol(100000, 100000, 0x00FF00));
    ASSERT_EQ(object->HSize(), 100000);
    const CellPixels p = Paint(f, object, 0, 0);
    EXPECT_EQ(p.At(16, 16), Rgb(0x00FF00));
    EXPECT_EQ(p.At(2, 2), Rgb(TMapStateGrid::SelectedColor));
}

}  // namespace
}  // namespace kartolo
