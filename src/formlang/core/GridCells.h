#pragma once
// The cell store of a form grid: per-cell text, colours, size and style in
// row-major order, the cell of (column c, row r) at c + r × C.  There is no
// check that c < C, so a column past the last reaches a cell of a later row.
//
// A script object: Text, FontColor, FontSize, FontStyle and FonColor (the
// background) read with (column, row) and DISPATCH_PROPERTYGET and write
// with (column, row, value) and DISPATCH_PROPERTYPUT.  The grid holds the
// first reference; a script that holds another keeps the cells without
// their grid.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/RefCounted.h"

namespace kartolo {

struct GRIDCELLINFO {
    // Windows-1251.
    std::string Text;
    int32_t FontColor = 0;
    int32_t FonColor = 0xFFFFFF;
    int32_t FontSize = 8;
    // FontStyle bits (script/ScriptFont.h).
    int32_t FontStyle = 0;
};

class TGridCells final : public TRefCounted {
public:
    // Rows first, then columns, as the grid makes its store.
    TGridCells(int32_t columns, int32_t rows);

    int32_t ColCount() const { return m_columns; }
    int32_t RowCount() const { return m_rows; }
    size_t CellCount() const { return m_cells.size(); }
    // None when c + r × C lies outside the cells.
    GRIDCELLINFO* Cell(int32_t column, int32_t row);
    const GRIDCELLINFO* Cell(int32_t column, int32_t row) const;

    // Keep the cells that remain in their rows and columns.
    void ResizeColumns(int32_t columns);
    void ResizeRows(int32_t rows);

    HRESULT GetIDsOfNames(const TGuid& iid, const char16_t* const* names, uint32_t count, uint32_t lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, const TGuid& iid, uint32_t lcid, uint16_t flags, DispParams* params,
                   Variant* result, void* excepInfo, uint32_t* argErr) override;

private:
    ~TGridCells() override = default;

    int32_t m_columns = 0;
    int32_t m_rows = 0;
    std::vector<GRIDCELLINFO> m_cells;
};

// "Bold", "Italic", "Underline", "StrikeOut" of the styles present, joined by ",".
std::string FontStyleText(int32_t style);
// Each of the four names found anywhere in the text (letter case
// significant) adds its style to an empty one.
int32_t FontStyleFromText(std::string_view text);

}  // namespace kartolo
