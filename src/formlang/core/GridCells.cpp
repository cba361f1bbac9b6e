/*
 * Stores a grid's cells in one row-major vector and lets scripts read and write them by column and
 * row. A script call goes through the shared dispatch table to a member function, which checks the
 * argument count, finds the cell and then reads or changes one field. An address outside the store
 * is no error: reads give a default and writes do nothing. Resizing keeps the surviving cells, or
 * empties the store when the new size is not positive or too large.
 */
#include "formlang/core/GridCells.h"

#include <array>

#include "base/Cp1251.h"
#include "script/Dispatch.h"
#include "script/ScriptFont.h"

namespace kartolo {
namespace {

// Cells are kept for a grid a window can show; beyond that a resize clears
// the store instead of allocating without bound.
constexpr int64_t MaxCells = int64_t(1) << 22;

struct TStyleName {
    int32_t Bit;
    std::string_view Name;
};
// The order here is the order of the names in the text that FontStyleText builds.
constexpr std::array<TStyleName, 4> StyleNames = {{
    {FontStyle::Bold, "Bold"}, {FontStyle::Italic, "Italic"}, {FontStyle::Underline, "Underline"},
    {FontStyle::StrikeOut, "StrikeOut"},
}};

// The cell a call names by its first two arguments, or none.
GRIDCELLINFO* AddressedCell(TGridCells& cells, TDispatchCall& call)
{
    int32_t column, row;
    // Null means either bad arguments or no such cell; the callers tell the two apart by the
    // call's status.
    if (!call.Args(column, row)) return nullptr;
    return cells.Cell(column, row);
}

// Read with 2 arguments and DISPATCH_PROPERTYGET, write with 3 and
// DISPATCH_PROPERTYPUT; anything else is a count error.
bool KeepsCellRule(TDispatchCall& call, bool& write)
{
    const int n = call.ArgCount();
    const bool read = n == 2 && (call.Flags() & DISPATCH_PROPERTYGET);
    // The count and the flag must agree, so a call with both flags set is a read with 2 arguments
    // and a write with 3.
    write = n == 3 && (call.Flags() & DISPATCH_PROPERTYPUT);
    if (read || write) return true;
    call.Fail(DISP_E_BADPARAMCOUNT);
    return false;
}

// The field is a template argument, so each number member becomes a plain function that the table
// can hold. A missing cell reads as 0.
template <int32_t GRIDCELLINFO::*Field>
void NumberMember(TGridCells& cells, TDispatchCall& call)
{
    bool write;
    if (!KeepsCellRule(call, write)) return;
    if (!write) {
        GRIDCELLINFO* cell = AddressedCell(cells, call);
        if (call.Status() == S_OK) call.ReturnInt(cell ? cell->*Field : 0);
        return;
    }
    int32_t column, row, value;
    if (!call.Args(column, row, value)) return;
    if (GRIDCELLINFO* cell = cells.Cell(column, row)) cell->*Field = value;
    call.ReturnNull();
}

// A text member: the value written must be a string.
template <class Read, class Write>
void TextMember(TGridCells& cells, TDispatchCall& call, Read read, Write write, bool zeroWhenAbsent)
{
    bool isWrite;
    if (!KeepsCellRule(call, isWrite)) return;
    if (!isWrite) {
        GRIDCELLINFO* cell = AddressedCell(cells, call);
        if (call.Status() != S_OK) return;
        if (cell) call.ReturnText(read(*cell));
        else if (zeroWhenAbsent) call.ReturnInt(0);
        else call.ReturnText("");
        return;
    }
    int32_t column, row;
    if (!call.Args(column, row)) return;
    // Numbers are not converted to text. The check comes before the cell lookup, so a wrong type
    // fails even when the address has no cell.
    if (call.Arg(2).vt() != VT_BSTR) return call.Fail(DISP_E_TYPEMISMATCH);
    if (GRIDCELLINFO* cell = cells.Cell(column, row)) write(*cell, Cp1251::FromUtf16(call.Arg(2).StringValue()));
    call.ReturnNull();
}

void Text(TGridCells& cells, TDispatchCall& call)
{
    TextMember(
        cells, call, [](const GRIDCELLINFO& cell) { return cell.Text; },
        [](GRIDCELLINFO& cell, std::string text) { cell.Text = std::move(text); }, false);
}

// Scripts see the style bits as a list of names. A missing cell reads as the number 0 here, while
// Text gives an empty string.
void Style(TGridCells& cells, TDispatchCall& call)
{
    TextMember(
        cells, call, [](const GRIDCELLINFO& cell) { return FontStyleText(cell.FontStyle); },
        [](GRIDCELLINFO& cell, const std::string& text) { cell.FontStyle = FontStyleFromText(text); }, true);
}

const TDispatchClass& GridCellsDispatch()
{
    // Built on first use and shared by all grids, so it holds no state of a single grid; the
    // object is passed in with each call.
    static const TDispatchTable<TGridCells> table{
        UnknownResult::Null,
        {
            {1, "Text", Access::Any, Text},
            {2, "FontColor", Access::Any, NumberMember<&GRIDCELLINFO::FontColor>},
            {3, "FontSize", Access::Any, NumberMember<&GRIDCELLINFO::FontSize>},
            {4, "FontStyle", Access::Any, Style},
            {5, "FonColor", Access::Any, NumberMember<&GRIDCELLINFO::FonColor>},
        }};
    return table;
}

}  // namespace

TGridCells::TGridCells(int32_t columns, int32_t rows)
{
    // No columns are set yet, so this only records the row count; the next call allocates. For 3
    // columns and 2 rows the store goes from 0 to 6 cells.
    ResizeRows(rows);
    ResizeColumns(columns);
}

GRIDCELLINFO* TGridCells::Cell(int32_t column, int32_t row)
{
    // Computed in 64 bits so that large script arguments cannot overflow. Only the final index is
    // checked: with 3 columns and 2 rows, (-1, 1) gives 2, the last cell of row 0, and (0, 2)
    // gives 6, which is outside.
    const int64_t at = int64_t(column) + int64_t(row) * m_columns;
    if (at < 0 || at >= int64_t(m_cells.size())) return nullptr;
    return &m_cells[size_t(at)];
}

const GRIDCELLINFO* TGridCells::Cell(int32_t column, int32_t row) const
{
    return const_cast<TGridCells*>(this)->Cell(column, row);
}

void TGridCells::ResizeColumns(int32_t columns)
{
    // The product is taken in 64 bits; 2048 × 2048 is exactly the limit and still allowed. On
    // clearing, the new count is recorded all the same, so a later resize to a usable size starts
    // from it with default cells.
    if (columns <= 0 || m_rows <= 0 || int64_t(columns) * m_rows > MaxCells) {
        m_cells.clear();
        m_columns = columns;
        return;
    }
    // The store may hold fewer cells than C × R after it was cleared; it is
    // laid out anew from what rows it has.
    std::vector<GRIDCELLINFO> cells(size_t(columns) * size_t(m_rows));
    // Going from 3 columns to 2 moves the cell (0, 1) from index 3 to index 2. Cell() computes
    // with the old width and the old vector, so both members may be replaced only after the loop.
    const int32_t kept = std::min(columns, m_columns);
    for (int32_t r = 0; r < m_rows; ++r)
        for (int32_t c = 0; c < kept; ++c)
            if (GRIDCELLINFO* old = Cell(c, r))
                cells[size_t(c) + size_t(r) * size_t(columns)] = std::move(*old);
    m_cells = std::move(cells);
    m_columns = columns;
}

void TGridCells::ResizeRows(int32_t rows)
{
    if (m_columns < 1 || rows < 1 || int64_t(rows) * m_columns > MaxCells) {
        m_cells.clear();
        m_rows = rows;
        return;
    }
    // Rows lie one after another, so changing their number only adds or drops cells at the end and
    // no cell changes its index.
    m_cells.resize(size_t(rows) * size_t(m_columns));
    m_rows = rows;
}

HRESULT TGridCells::GetIDsOfNames(const TGuid&, const char16_t* const* names, uint32_t count, uint32_t,
                                  DISPID* ids)
{
    return TableGetIDsOfNames(&GridCellsDispatch(), names, count, ids);
}

HRESULT TGridCells::Invoke(DISPID id, const TGuid&, uint32_t, uint16_t flags, DispParams* params, Variant* result,
                           void*, uint32_t* argErr)
{
    return TableInvoke(&GridCellsDispatch(), *this, id, flags, params, result, argErr);
}

std::string FontStyleText(int32_t style)
{
    std::string text;
    for (const TStyleName& s : StyleNames) {
        // Bold and Underline together give "Bold,Underline"; bits without a name in the table are
        // left out.
        if (!(style & s.Bit)) continue;
        if (!text.empty()) text += ',';
        text += s.Name;
    }
    return text;
}

int32_t FontStyleFromText(std::string_view text)
{
    int32_t style = 0;
    for (const TStyleName& s : StyleNames)
        if (text.find(s.Name) != std::string_view::npos) style |= s.Bit;
    return style;
}

}  // namespace kartolo
