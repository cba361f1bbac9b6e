/*
 * Exercises a single map symbol: the measures taken from its figures, the editing of its figure
 * list, the hit test, and its stored form as a chunk. Symbols come from a table made by the
 * fixture, because their values line up with that table's descriptors. The measure, hit and damage
 * cases are rows of input and expected result that a loop runs through. The chunk cases either
 * write a symbol and read it back, or assemble bytes by hand so that tag, count and payload can
 * disagree.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "model/MapMark.h"
#include "model/MapMarks.h"

namespace kartolo {
namespace {

// Points 3 and 4 default to (0, 0), which is not neutral: a triangle counts its point 4 in the
// bounds, so one built from three points always reaches the origin. Colours and pen width are
// fixed, since the results expected from these figures rest on kind and points.
TMarkFigure Fig(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3 = 0, int32_t y3 = 0,
                int32_t x4 = 0, int32_t y4 = 0)
{
    return TMarkFigure{kind, x1, y1, x2, y2, x3, y3, x4, y4, 0x0000FF, -1, 1};
}

// Symbols live in a table, which owns the descriptors their values refer to.
class MarkFixture : public ::testing::Test {
protected:
    // Held for the whole test, so references handed out by NewMark stay usable. GoogleTest builds
    // a new fixture for each test, so no symbol carries over.
    Ref<TMapMarks> table = MakeRef<TMapMarks>();
    // A reference taken here must survive later calls: the round-trip test still uses its first
    // symbol after adding a second one to the same table.
    TMapMark& NewMark() { return *table->Item(table->Add()); }
};

// ---- measures ---------------------------------------------------------------

struct MeasureRow {
    const char* name;
    std::vector<TMarkFigure> figures;
    TMarkBounds bounds;
    TSize extent;
    TSize size;
};

using MeasureTest = MarkFixture;

// On each axis the extent is smallest plus largest coordinate and the size is largest minus
// smallest. In the quad row x runs from -3 to 20, giving 17 and 23, and y from 5 to 30, giving 35
// and 25. The largest starts from 0 but the smallest does not: a line within -10..-4 has largest
// 0, while a rectangle within 2..10 has smallest 2.
TEST_F(MeasureTest, BoundsExtentAndSize)
{
    const MeasureRow rows[] = {
        {"no figures", {}, {0, 0, 0, 0}, {1, 1}, {1, 1}},
        {"one rectangle", {Fig(FigureRectangle, 2, 3, 10, 8)}, {2, 3, 10, 8}, {12, 11}, {8, 5}},
        {"all negative: largest stays 0", {Fig(FigureLine, -10, -8, -4, -2)}, {-10, -8, 0, 0}, {-10, -8}, {10, 8}},
        {"triangle counts its point 4", {Fig(FigureTriangle, 5, 6, 10, 6, 5, 12)}, {0, 0, 10, 12}, {10, 12}, {10, 12}},
        {"quad counts points 3 and 4", {Fig(FigureQuad, 5, 5, 6, 6, 20, 7, -3, 30)}, {-3, 5, 20, 30}, {17, 35}, {23, 25}},
        {"ellipse and line ignore points 3 and 4", {Fig(FigureEllipse, 4, 4, 8, 8, -50, -50, 90, 90),
                                                    Fig(FigureLine, 5, 5, 6, 6, 99, 99, -99, -99)},
         {4, 4, 8, 8}, {12, 12}, {4, 4}},
        {"symmetric about the origin: extent 0 becomes 1", {Fig(FigureRectangle, -5, -7, 5, 7)}, {-5, -7, 5, 7},
         {1, 1}, {10, 14}},
        {"a single point: size 0 becomes 1", {Fig(FigureLine, 3, 4, 3, 4)}, {3, 4, 3, 4}, {6, 8}, {1, 1}},
    };
    for (const MeasureRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new symbol for each row, as figures left from an earlier row would widen the bounds.
        TMapMark& mark = NewMark();
        for (const TMarkFigure& f : row.figures) mark.AddFigure(f);
        EXPECT_EQ(mark.Bounds(), row.bounds);
        EXPECT_EQ(mark.Extent(), row.extent);
        EXPECT_EQ(mark.Size(), row.size);
    }
}

TEST_F(MeasureTest, ExtremeCoordinatesDoNotOverflow)
{
    TMapMark& mark = NewMark();
    mark.AddFigure(Fig(FigureRectangle, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
    EXPECT_EQ(mark.Bounds(), (TMarkBounds{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}));
    // -1 fits; the size wraps as 32-bit arithmetic does, to -1.
    EXPECT_EQ(mark.Extent(), (TSize{-1, -1}));
    // The true difference is 4294967295, whose low 32 bits read as -1. Only a result of exactly 0
    // is replaced by 1; raising everything below 1 would break this case and the negative extents
    // above.
    EXPECT_EQ(mark.Size(), (TSize{-1, -1}));
}

// ---- figure list ----------------------------------------------------------------

TEST_F(MarkFixture, FigureListIgnoresIndicesOutsideTheRange)
{
    TMapMark& mark = NewMark();
    EXPECT_EQ(mark.AddFigure(Fig(FigureLine, 1, 1, 2, 2)), 0);
    // This overload takes the twelve fields one by one. The ascending values make a swapped pair
    // visible in the comparison below.
    EXPECT_EQ(mark.AddFigure(FigureRectangle, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11), 1);
    EXPECT_EQ(*mark.Figure(1), (TMarkFigure{FigureRectangle, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(mark.Figure(-1), nullptr);
    EXPECT_EQ(mark.Figure(2), nullptr);
    // Index 2 equals the count, the first one past the end. Deleting there or at -1 leaves both
    // figures in place.
    mark.DeleteFigure(2);
    mark.DeleteFigure(-1);
    EXPECT_EQ(mark.FiguresCount(), 2);
    // Deletion closes the gap, so the rectangle moves from index 1 to 0 and an index kept from
    // before now means another figure.
    mark.DeleteFigure(0);
    ASSERT_EQ(mark.FiguresCount(), 1);
    EXPECT_EQ(mark.Figure(0)->Kind, FigureRectangle);
}

// ---- figure at point --------------------------------------------------------------

struct HitRow {
    const char* name;
    TMarkFigure figure;
    int32_t x, y;
    bool inside;
};

// The ellipse rows agree with a test of the pixel's centre. In the 10 by 10 ellipse, pixel (1, 1)
// has its centre 3.5 from the middle on both axes: 12.25 + 12.25 = 24.5, within the squared radius
// 25. Pixel (0, 0) gives 20.25 + 20.25 = 40.5 and is outside.
TEST(FigureContainsTest, RegionEdgeRules)
{
    const TMarkFigure rect = Fig(FigureRectangle, 0, 0, 10, 10);
    const TMarkFigure reversedRect = Fig(FigureRectangle, 10, 10, 0, 0);
    // Only the surroundings of the two end points are hit. Around (5, 5) the square runs from 5 -
    // 3 = 2 up to, but not including, 5 + 3 = 8.
    const TMarkFigure line = Fig(FigureLine, 5, 5, 20, 20);
    const TMarkFigure ellipse = Fig(FigureEllipse, 0, 0, 10, 10);
    const TMarkFigure reversedEllipse = Fig(FigureEllipse, 10, 10, 0, 0);
    // The radii are 10 and 2, so each axis has to be scaled by its own. Pixel (0, 1) gives 0.95² +
    // 0.25² = 0.965 and is inside; pixel (0, 0) gives 0.95² + 0.75² = 1.465 and is outside.
    const TMarkFigure wideEllipse = Fig(FigureEllipse, 0, 0, 20, 4);
    const TMarkFigure arc = Fig(FigureArc, 0, 0, 10, 10, 10, 5, 0, 5);
    // The slant is x + y = 10. Pixel (8, 0) has its centre at (8.5, 0.5), sum 9, inside; pixel (9,
    // 0) reaches exactly 10 and counts as outside.
    const TMarkFigure triangle = Fig(FigureTriangle, 0, 0, 10, 0, 0, 10);
    const TMarkFigure square = Fig(FigureQuad, 0, 0, 10, 0, 10, 10, 0, 10);
    // The same four corners as the square, in an order that makes two sides cross at (5, 5). That
    // leaves a lobe on the left and on the right, with gaps above and below.
    const TMarkFigure bowTie = Fig(FigureQuad, 0, 0, 10, 10, 10, 0, 0, 10);
    // Its width, 4294967295, does not fit in 32 bits and the square of it is close to 2^64, so
    // narrow arithmetic would misplace the centre or the tips.
    const TMarkFigure huge = Fig(FigureEllipse, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    // In the row at the coordinate limit, INT32_MAX + 3 and INT32_MIN - 3 both leave the 32-bit
    // range; if they wrapped, the end point would miss its own square.
    const HitRow rows[] = {
        {"rect: top-left corner inside", rect, 0, 0, true},
        {"rect: last pixel inside", rect, 9, 9, true},
        {"rect: right edge outside", rect, 10, 5, false},
        {"rect: bottom edge outside", rect, 5, 10, false},
        {"rect: left of it", rect, -1, 5, false},
        {"reversed rect: normalised, top-left inside", reversedRect, 0, 0, true},
        {"reversed rect: far corner outside", reversedRect, 10, 10, false},
        {"empty rect", Fig(FigureRectangle, 3, 3, 3, 8), 3, 4, false},
        {"line: square from x-3", line, 2, 2, true},
        {"line: square to x+3 exclusive", line, 8, 5, false},
        {"line: last column of the square", line, 7, 7, true},
        {"line: below the square", line, 5, 8, false},
        {"line: the middle is not hit", line, 12, 12, false},
        {"line: square of point 2", line, 17, 22, true},
        {"line: at the coordinate limit", Fig(FigureLine, INT32_MAX, INT32_MIN, 0, 0), INT32_MAX, INT32_MIN, true},
        {"ellipse: centre", ellipse, 5, 5, true},
        {"ellipse: leftmost pixel of the middle row", ellipse, 0, 5, true},
        {"ellipse: rightmost pixel of the middle row", ellipse, 9, 4, true},
        {"ellipse: right edge outside", ellipse, 10, 5, false},
        {"ellipse: bottom edge outside", ellipse, 5, 10, false},
        {"ellipse: corner of its rectangle", ellipse, 0, 0, false},
        {"ellipse: next to the corner", ellipse, 1, 1, true},
        {"reversed ellipse: same pixels", reversedEllipse, 0, 5, true},
        {"reversed ellipse: corner", reversedEllipse, 9, 9, false},
        {"wide ellipse: tip row", wideEllipse, 0, 1, true},
        {"wide ellipse: tip row corner", wideEllipse, 0, 0, false},
        {"wide ellipse: top middle", wideEllipse, 10, 0, true},
        {"one-pixel ellipse", Fig(FigureEllipse, 7, 7, 8, 8), 7, 7, true},
        {"zero-width ellipse", Fig(FigureEllipse, 7, 7, 7, 9), 7, 7, false},
        {"huge ellipse: centre", huge, 0, 0, true},
        {"huge ellipse: corner", huge, INT32_MIN, INT32_MIN, false},
        {"huge ellipse: left tip", huge, INT32_MIN, 0, true},
        {"arc: hit on the whole ellipse", arc, 5, 9, true},
        {"arc: corner outside", arc, 9, 0, false},
        {"triangle: first vertex", triangle, 0, 0, true},
        {"triangle: inside next to the slant", triangle, 8, 0, true},
        {"triangle: centre on the slant (a right edge)", triangle, 9, 0, false},
        {"triangle: centre on the slant, bottom", triangle, 0, 9, false},
        {"triangle: below the slant", triangle, 4, 4, true},
        {"triangle: beyond the slant", triangle, 5, 5, false},
        {"triangle: left of it", triangle, -1, 0, false},
        {"square: top-left inside", square, 0, 0, true},
        {"square: last pixel inside", square, 9, 9, true},
        {"square: right edge outside", square, 10, 0, false},
        {"square: bottom edge outside", square, 0, 10, false},
        {"bow tie: left lobe", bowTie, 1, 5, true},
        {"bow tie: right lobe", bowTie, 8, 5, true},
        {"bow tie: gap above the crossing", bowTie, 5, 1, false},
        {"unknown kind", Fig(7, 0, 0, 10, 10), 5, 5, false},
        {"kind 0", Fig(0, 0, 0, 10, 10), 5, 5, false},
    };
    for (const HitRow& row : rows)
        EXPECT_EQ(FigureContains(row.figure, row.x, row.y), row.inside) << row.name;
}

TEST_F(MarkFixture, FigureAtPrefersTheLastFigure)
{
    TMapMark& mark = NewMark();
    EXPECT_EQ(mark.FigureAt(0, 0), -1);
    mark.AddFigure(Fig(FigureRectangle, 0, 0, 20, 20));
    mark.AddFigure(Fig(FigureEllipse, 5, 5, 15, 15));
    // This figure covers the whole rectangle but its kind is never hit, so the search has to pass
    // over it and go on to the ellipse at index 1.
    mark.AddFigure(Fig(9, 0, 0, 20, 20));
    EXPECT_EQ(mark.FigureAt(10, 10), 1);
    EXPECT_EQ(mark.FigureAt(1, 1), 0);
    EXPECT_EQ(mark.FigureAt(20, 20), -1);
}

// ---- reading and writing ------------------------------------------------------------

std::vector<uint8_t> SymbolChunk(uint32_t tag, int32_t count, const std::vector<TMarkFigure>& figures,
                                 const std::vector<uint8_t>& tail = {})
{
    // The count is a parameter of its own, so a chunk can claim more or fewer figures than it
    // carries. The tail stands where the value chunk would follow.
    ByteWriter out;
    out.WriteU32(tag);
    // The length leaves out the 8 bytes of tag and length: 4 for the count, then 12 fields of 4
    // bytes per figure. One figure gives 52, hence 60 bytes for the whole chunk.
    out.WriteU32(uint32_t(4 + 48 * figures.size() + tail.size()));
    out.WriteI32(count);
    for (const TMarkFigure& f : figures)
        for (int32_t v : {f.Kind, f.X1, f.Y1, f.X2, f.Y2, f.X3, f.Y3, f.X4, f.Y4, f.PenColor, f.BrushColor, f.PenWidth})
            out.WriteI32(v);
    out.WriteBytes(tail.data(), tail.size());
    return out.TakeBytes();
}

size_t ReadMark(TMapMark& mark, const std::vector<uint8_t>& bytes, size_t offset = 0)
{
    // The result is the offset just past the chunk, or 0 if the chunk does not fit in the bytes.
    return mark.Read(ByteReader(bytes.data(), bytes.size()), offset);
}

TEST_F(MarkFixture, WriteThenReadGivesTheSameSymbol)
{
    TMapMark& original = NewMark();
    original.AddFigure(TMarkFigure{FigureQuad, -1, 2, -3, 4, 5, -6, 7, 8, 0x123456, -1, 3});
    original.AddFigure(TMarkFigure{FigureArc, 0, 0, 30, 20, 30, 10, 0, 10, -1, 0x00FF00, 0});
    original.Params()->SetText(MarkParam::Name, "Well");
    original.Params()->SetText(MarkParam::Caption, "K-1");

    ByteWriter out;
    out.WriteBytes("pad", 3);  // offsets are absolute
    original.Write(out);
    const std::vector<uint8_t> bytes = out.TakeBytes();
    // L = count + figures + the value chunk.
    EXPECT_EQ(bytes[3], 0x01);
    // Behind the 3 bytes of padding the tag takes 3 to 6 and the length 7 to 10, lowest byte
    // first. The top byte is made unsigned before the shift, because a value such as 255 << 24
    // does not fit in an int.
    const uint32_t length = bytes[7] | bytes[8] << 8 | bytes[9] << 16 | uint32_t(bytes[10]) << 24;
    EXPECT_EQ(length, 4 + 2 * 48 + original.Params()->WrittenSize());

    TMapMark& copy = NewMark();
    // Reading replaces the figures: if this one stayed, the copy would have three instead of two.
    copy.AddFigure(Fig(FigureLine, 1, 1, 1, 1));
    EXPECT_EQ(ReadMark(copy, bytes, 3), bytes.size());
    EXPECT_EQ(copy.Figures(), original.Figures());
    EXPECT_EQ(copy.Params()->GetText(MarkParam::Name), "Well");
    EXPECT_EQ(copy.Params()->GetText(MarkParam::Caption), "K-1");
    EXPECT_EQ(copy.Params()->Count(), table->Descriptors()->Count());
}

TEST_F(MarkFixture, ChunkWithOnlyFiguresGivesEmptyLinedUpValues)
{
    TMapMark& mark = NewMark();
    mark.Params()->SetText(MarkParam::Name, "stale");
    // The payload ends right after its one figure, with no value chunk behind it. The name set
    // before must not survive that.
    const auto bytes = SymbolChunk(MarkTag::Symbol, 1, {Fig(FigureRectangle, 2, 3, 10, 8)});
    EXPECT_EQ(ReadMark(mark, bytes), bytes.size());
    EXPECT_EQ(mark.FiguresCount(), 1);
    ASSERT_EQ(mark.Params()->Count(), table->Descriptors()->Count());
    // Values and descriptors correspond by position, so matching counts alone would not be enough.
    for (int i = 0; i < mark.Params()->Count(); ++i)
        EXPECT_EQ(mark.Params()->IdAt(i), table->Descriptors()->Item(i)->Id());
    EXPECT_EQ(mark.Params()->GetText(MarkParam::Name), "");
}

struct BadSymbolRow {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t expected;  // next offset, or 0
    int figures;
};

// A chunk that is wholly present is stepped over even if its content is unusable, so a caller can
// go on behind it; 0 is left for a header or payload that runs past the end. A count that does not
// fit drops all the figures: a claim of 2 with one present gives none, not one.
TEST_F(MarkFixture, DamagedSymbolChunksNeverOverreach)
{
    const TMarkFigure f = Fig(FigureLine, 1, 2, 3, 4);
    const std::vector<uint8_t> junk = {1, 2, 3};
    auto truncated = SymbolChunk(MarkTag::Symbol, 1, {f});
    // The header still claims 52 bytes of payload while 51 are left.
    truncated.pop_back();
    // INT32_MAX figures of 48 bytes overflow a 32-bit product, so a check that multiplies in 32
    // bits could let that count through. The row with raw bytes has a payload of 2, less than the
    // count itself needs, and ends at 8 + 2 = 10. Junk of 3 bytes moves the end from 60 to 63 and
    // costs no figure.
    const BadSymbolRow rows[] = {
        {"another tag: skipped, empty", SymbolChunk(0x00120002, 1, {f}), 60, 0},
        {"count beyond the payload", SymbolChunk(MarkTag::Symbol, 2, {f}), 60, 0},
        {"count that no payload can hold", SymbolChunk(MarkTag::Symbol, INT32_MAX, {f}), 60, 0},
        {"negative count", SymbolChunk(MarkTag::Symbol, -1, {f}), 60, 0},
        {"payload too short for the count", {0x01, 0, 0x12, 0, 2, 0, 0, 0, 9, 9}, 10, 0},
        {"junk after the figures", SymbolChunk(MarkTag::Symbol, 1, {f}, junk), 63, 1},
        {"payload cut short", truncated, 0, 0},
        {"header cut short", {0x01, 0, 0x12, 0, 0}, 0, 0},
    };
    for (const BadSymbolRow& row : rows) {
        SCOPED_TRACE(row.name);
        TMapMark& mark = NewMark();
        // Put in beforehand to show that old figures go in each case, also when the read returns
        // 0.
        mark.AddFigure(f);
        EXPECT_EQ(ReadMark(mark, row.bytes), row.expected);
        EXPECT_EQ(mark.FiguresCount(), row.figures);
        // The values stay lined up with the descriptors even after a failed read.
        EXPECT_EQ(mark.Params()->Count(), table->Descriptors()->Count());
    }
}

}  // namespace
}  // namespace kartolo
