/*
 * Checks a grid's cell store from both sides: directly through Cell and the resize calls, and
 * through IDispatch the way a script reaches it. MakeCells and ABCD build the stores, and Rows
 * flattens one into strings so that a whole grid compares in one expectation. The script tests
 * write through Invoke and then look at the same cell in C++ or read it back with Get, which ties
 * the two views together. Each test makes its own stores, so the tests don't depend on their
 * order.
 */
#include <gtest/gtest.h>

#include "formlang/core/GridCells.h"
#include "script/DispatchHost.h"
#include "script/ScriptFont.h"

namespace kartolo::test {
namespace {

// Adopt takes over the reference that the new object starts with, so the store goes away with the
// last Ref.
Ref<TGridCells> MakeCells(int32_t columns, int32_t rows) { return Ref<TGridCells>::Adopt(new TGridCells(columns, rows)); }

// Rows of texts, "." for a cell the store lacks.
std::vector<std::string> Rows(const TGridCells& cells)
{
    std::vector<std::string> rows;
    for (int32_t r = 0; r < cells.RowCount(); ++r) {
        std::string row;
        for (int32_t c = 0; c < cells.ColCount(); ++c) {
            const GRIDCELLINFO* cell = cells.Cell(c, r);
            // An existing cell without text shows as "_", which keeps it apart from a missing one
            // and keeps the columns countable.
            row += cell ? (cell->Text.empty() ? std::string("_") : cell->Text) : std::string(".");
        }
        rows.push_back(row);
    }
    return rows;
}

// Reads as "AB" over "CD". D alone is bold, so a test can tell whether a style followed its text.
Ref<TGridCells> ABCD()
{
    Ref<TGridCells> cells = MakeCells(2, 2);
    cells->Cell(0, 0)->Text = "A";
    cells->Cell(1, 0)->Text = "B";
    cells->Cell(0, 1)->Text = "C";
    cells->Cell(1, 1)->Text = "D";
    cells->Cell(1, 1)->FontStyle = FontStyle::Bold;
    return cells;
}

TEST(GridCells, AFreshStoreHasWhiteCellsOfBlackEightPointText)
{
    Ref<TGridCells> cells = MakeCells(5, 5);
    ASSERT_EQ(cells->CellCount(), 25u);
    for (int32_t r = 0; r < 5; ++r)
        for (int32_t c = 0; c < 5; ++c) {
            const GRIDCELLINFO* cell = cells->Cell(c, r);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->FonColor, 0xFFFFFF);
            EXPECT_EQ(cell->FontColor, 0);
            EXPECT_EQ(cell->FontSize, 8);
            EXPECT_EQ(cell->FontStyle, 0);
        }
    // Row-major: a column past the last reaches the next row.
    EXPECT_EQ(cells->Cell(5, 0), cells->Cell(0, 1));
    // Row 5 of a 5 by 5 store begins at index 25, one past the last cell, and column -1 of row 0
    // lies before the first. Both give null rather than a neighbour.
    EXPECT_EQ(cells->Cell(0, 5), nullptr);
    EXPECT_EQ(cells->Cell(-1, 0), nullptr);
}

TEST(GridCells, ResizingKeepsTheCellsThatRemain)
{
    // Expected holds one string per remaining row. With 0 columns the row count stays 2, so two
    // empty strings are left, not an empty list.
    struct {
        const char* Name;
        int32_t Columns, Rows;
        std::vector<std::string> Expected;
    } cases[] = {
        {"to 3 columns", 3, 2, {"AB_", "CD_"}},
        {"to 1 row", 2, 1, {"AB"}},
        {"to 1 column", 1, 2, {"A", "C"}},
        {"to 3 rows", 2, 3, {"AB", "CD", "__"}},
        {"to 0 columns", 0, 2, {"", ""}},
    };
    for (const auto& c : cases) {
        Ref<TGridCells> cells = ABCD();
        // A size of 2 is the one ABCD already has, so each case goes through one resize call and a
        // failure points at it.
        if (c.Columns != 2) cells->ResizeColumns(c.Columns);
        if (c.Rows != 2) cells->ResizeRows(c.Rows);
        EXPECT_EQ(Rows(*cells), c.Expected) << c.Name;
    }
    // With 2 columns D sits at index 1*2+1 = 3, with 3 columns at 1*3+1 = 4. The cell has to move
    // as a whole, or the bold style would stay behind at the old index.
    Ref<TGridCells> grown = ABCD();
    grown->ResizeColumns(3);
    EXPECT_EQ(grown->Cell(1, 1)->FontStyle, FontStyle::Bold) << "styles move with their cells";
    // Emptied by a count of 0, the store fills again when the count comes back.
    grown->ResizeColumns(0);
    EXPECT_EQ(grown->CellCount(), 0u);
    // The row count of 2 outlived the empty store, so two columns make four cells again. They are
    // blank: the old texts are not brought back.
    grown->ResizeColumns(2);
    EXPECT_EQ(Rows(*grown), (std::vector<std::string>{"__", "__"}));
}

TEST(GridCells, ScriptsReadAndWriteCellsByColumnAndRow)
{
    Ref<TGridCells> cells = MakeCells(5, 5);
    IDispatch* object = cells.Get();
    // The indices come first, column before row, and the new value is the last argument.
    EXPECT_EQ(Invoke(object, u"Text", DISPATCH_PROPERTYPUT, {Variant::Int32(1), Variant::Int32(2), Variant::String(u"Ю")}).Status, S_OK);
    // The store keeps text as single Windows-1251 bytes, where this letter is 0xDE. The script
    // side sees UTF-16, so the put and the get each convert.
    EXPECT_EQ(cells->Cell(1, 2)->Text, "\xDE");
    EXPECT_EQ(Get(object, u"Text", {Variant::Int32(1), Variant::Int32(2)}), Variant::String(u"Ю"));
    // A fractional colour is cut, not rounded: 255.7 becomes 255, where rounding would give 256.
    EXPECT_EQ(Invoke(object, u"FonColor", DISPATCH_PROPERTYPUT, {Variant::Int32(0), Variant::Int32(0), Variant::Double(255.7)}).Status, S_OK);
    EXPECT_EQ(Get(object, u"FonColor", {Variant::Int32(0), Variant::Int32(0)}), Variant::Int32(255));
    EXPECT_EQ(Get(object, u"FontSize", {Variant::Int32(3), Variant::Int32(3)}), Variant::Int32(8));
    // No such cell: zeros and the empty text; a write changes nothing and succeeds.
    EXPECT_EQ(Get(object, u"FontColor", {Variant::Int32(0), Variant::Int32(9)}), Variant::Int32(0));
    EXPECT_EQ(Get(object, u"Text", {Variant::Int32(0), Variant::Int32(9)}), Variant::String(u""));
    EXPECT_EQ(Get(object, u"FontStyle", {Variant::Int32(0), Variant::Int32(9)}), Variant::Int32(0));
    EXPECT_EQ(Invoke(object, u"FontSize", DISPATCH_PROPERTYPUT, {Variant::Int32(0), Variant::Int32(9), Variant::Int32(3)}).Status, S_OK);
}

TEST(GridCells, FontStyleTextsRoundTrip)
{
    Ref<TGridCells> cells = MakeCells(2, 2);
    IDispatch* object = cells.Get();
    // Both helpers work on cell (0, 0), so each put replaces the style left by the one before.
    auto put = [&](const char16_t* text) {
        return Invoke(object, u"FontStyle", DISPATCH_PROPERTYPUT, {Variant::Int32(0), Variant::Int32(0), Variant::String(text)});
    };
    auto read = [&] { return Get(object, u"FontStyle", {Variant::Int32(0), Variant::Int32(0)}); };
    put(u"Bold,Underline");
    EXPECT_EQ(cells->Cell(0, 0)->FontStyle, FontStyle::Bold | FontStyle::Underline);
    EXPECT_EQ(read(), Variant::String(u"Bold,Underline"));
    // The names are found with spaces or nothing between them, and a repeated one counts once.
    // Reading gives a fixed order with commas, whatever order was written.
    put(u"StrikeOut Italic BoldBold");
    EXPECT_EQ(read(), Variant::String(u"Bold,Italic,StrikeOut"));
    // Names match by exact letter case, so "bold" sets no bit. The write still replaces the style,
    // which clears the three bits set before.
    put(u"bold");
    EXPECT_EQ(cells->Cell(0, 0)->FontStyle, 0);
    EXPECT_EQ(read(), Variant::String(u""));
    EXPECT_EQ(FontStyleFromText(FontStyleText(FontStyle::All)), FontStyle::All);
}

TEST(GridCells, WrongCallsFailWithTheirCodes)
{
    Ref<TGridCells> cells = MakeCells(2, 2);
    IDispatch* object = cells.Get();
    const Variant zero = Variant::Int32(0);
    // The calls run while the table is being built, and the loop below only compares. In these
    // rows ArgErr equals the number of arguments passed, even where an earlier one is at fault:
    // the text column is the first of two, yet 2 is expected.
    struct {
        const char* Name;
        TInvokeResult Result;
        HRESULT Status;
        uint32_t ArgErr;
    } cases[] = {
        {"one argument", Invoke(object, u"Text", DISPATCH_PROPERTYGET, {zero}), DISP_E_BADPARAMCOUNT, 1},
        {"read flag with three", Invoke(object, u"Text", DISPATCH_PROPERTYGET, {zero, zero, zero}), DISP_E_BADPARAMCOUNT, 3},
        {"write flag with two", Invoke(object, u"FontSize", DISPATCH_PROPERTYPUT, {zero, zero}), DISP_E_BADPARAMCOUNT, 2},
        {"text column", Invoke(object, u"FontSize", DISPATCH_PROPERTYGET, {Variant::String(u"0"), zero}), DISP_E_TYPEMISMATCH, 2},
        {"number for Text", Invoke(object, u"Text", DISPATCH_PROPERTYPUT, {zero, zero, zero}), DISP_E_TYPEMISMATCH, 3},
        {"number for FontStyle", Invoke(object, u"FontStyle", DISPATCH_PROPERTYPUT, {zero, zero, zero}), DISP_E_TYPEMISMATCH, 3},
        {"text for a colour", Invoke(object, u"FontColor", DISPATCH_PROPERTYPUT, {zero, zero, Variant::String(u"1")}), DISP_E_TYPEMISMATCH, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Result.Status, c.Status) << c.Name;
        EXPECT_EQ(c.Result.ArgErr, c.ArgErr) << c.Name;
        // A failed call must not touch the caller's result, so the marker has to be there still.
        EXPECT_EQ(c.Result.Result, ResultMarker()) << c.Name << ": the result slot is left alone";
    }
    EXPECT_EQ(IdOf(object, u"text"), DISPID_UNKNOWN) << "names are compared exactly";
    EXPECT_EQ(IdOf(object, u"FonColor"), 5);
    // An id that belongs to no member answers with Null in the result.
    EXPECT_EQ(InvokeId(object, 77, DISPATCH_PROPERTYGET, {}).Result, Variant::Null());
}

}  // namespace
}  // namespace kartolo::test
