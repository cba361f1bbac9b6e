/*
 * Draws a scrollable grid of equally sized cells whose contents live in a separate
 * reference-counted store. Fixed columns and rows stay at the left and top while the others scroll
 * by whole cells. Offset and CellRect turn cell indexes into pixels for painting, and
 * mousePressEvent goes the other way to choose the current cell. Changing a count also adjusts the
 * fixed count, the current cell and the store, after which SetOwn renews the scroll ranges and
 * repaints.
 */
#include "formlang/ZDGrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "script/ScriptFont.h"

namespace kartolo {
namespace {

using P = TDesignProperty;

constexpr QColor LineColor(192, 192, 192);

QColor ColorOf(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

}  // namespace

// The store is built from m_colCount and m_rowCount, so both must be declared before m_cells in
// the class.
TZDGrid::TZDGrid(QWidget* parent)
    : QAbstractScrollArea(parent), TZDControl(*this, TZDClass::Grid), m_cells(Ref<TGridCells>::Adopt(new TGridCells(m_colCount, m_rowCount)))
{
    resize(320, 120);
    // A scroll area receives its mouse events on the viewport, so clicks are watched there.
    WatchClicks(*viewport());
    UpdateScrollBars();
}

// A script may still hold the cells; they outlive the grid then.
TZDGrid::~TZDGrid() = default;

// The scroll bar counts the columns scrolled away: with 1 fixed column and a value of 3, the first
// scrolling column in view is 4.
int32_t TZDGrid::LeftCol() const { return m_fixedCols + horizontalScrollBar()->value(); }
int32_t TZDGrid::TopRow() const { return m_fixedRows + verticalScrollBar()->value(); }

// Pixel position of an index along one axis, or nothing when it is negative or scrolled away. With
// fixed 1, first 4 and step 10, index 0 lies at 0, index 2 has no place, and indexes 4 and 5 lie
// at 10 and 20.
std::optional<int> TZDGrid::Offset(int32_t index, int32_t fixed, int32_t first, int step)
{
    if (index < 0) return std::nullopt;
    if (index < fixed) return index * step;
    if (index < first) return std::nullopt;
    return int((int64_t(fixed) + index - first) * step);
}

std::optional<QRect> TZDGrid::CellRect(int32_t column, int32_t row) const
{
    // Negative indexes are left to Offset, which gives nothing for them. The result may lie beyond
    // the viewport; paintEvent checks that itself.
    if (column >= m_colCount || row >= m_rowCount) return std::nullopt;
    auto x = Offset(column, m_fixedCols, LeftCol(), ColWidth + LineWidth);
    auto y = Offset(row, m_fixedRows, TopRow(), RowHeight + LineWidth);
    if (!x || !y) return std::nullopt;
    return QRect(*x, *y, ColWidth, RowHeight);
}

TDesignValue TZDGrid::GetOwn(TDesignProperty property)
{
    switch (property) {
    case P::ColCount: return TDesignValue::Integer(m_colCount);
    case P::RowCount: return TDesignValue::Integer(m_rowCount);
    case P::FixedCols: return TDesignValue::Integer(m_fixedCols);
    case P::FixedRows: return TDesignValue::Integer(m_fixedRows);
    case P::Cells: return TDesignValue::OfCells(*m_cells);
    case P::Col: return TDesignValue::Integer(m_col);
    case P::Row: return TDesignValue::Integer(m_row);
    default: return {};
    }
}

bool TZDGrid::SetOwn(TDesignProperty property, const TDesignSetting& value)
{
    bool accepted = true;
    switch (property) {
    case P::ColCount: SetColCount(value.Number); break;
    case P::RowCount: SetRowCount(value.Number); break;
    case P::FixedCols: accepted = SetFixed(m_fixedCols, value.Number, m_colCount, m_col); break;
    case P::FixedRows: accepted = SetFixed(m_fixedRows, value.Number, m_rowCount, m_row); break;
    // The current cell lies outside the fixed ones.
    case P::Col: accepted = value.Number >= m_fixedCols && value.Number < m_colCount; if (accepted) m_col = value.Number; break;
    case P::Row: accepted = value.Number >= m_fixedRows && value.Number < m_rowCount; if (accepted) m_row = value.Number; break;
    default: return false;
    }
    UpdateScrollBars();
    viewport()->update();
    return accepted;
}

// A grid has at least one column; the fixed ones leave one to scroll.
void TZDGrid::SetColCount(int32_t count)
{
    if (count == m_colCount) return;
    m_colCount = std::max(1, count);
    // The fixed count is cut first, since it is the lower bound for the current column. Going from
    // 5 columns, 2 of them fixed and column 4 current, to 2 columns leaves 1 fixed and column 1
    // current.
    m_fixedCols = std::min(m_fixedCols, m_colCount - 1);
    m_col = std::clamp(m_col, m_fixedCols, m_colCount - 1);
    // The store gets the corrected count, not the one asked for.
    m_cells->ResizeColumns(m_colCount);
}

// Follows the same order as SetColCount: 3 rows with 1 fixed, cut to 1, leave none fixed and row 0
// current.
void TZDGrid::SetRowCount(int32_t count)
{
    if (count == m_rowCount) return;
    m_rowCount = std::max(1, count);
    m_fixedRows = std::min(m_fixedRows, m_rowCount - 1);
    m_row = std::clamp(m_row, m_fixedRows, m_rowCount - 1);
    m_cells->ResizeRows(m_rowCount);
}

// Serves both axes: the references are the grid's own column or row members. A value that would
// leave nothing to scroll is refused. Raising the fixed count from 1 to 3 while column 2 is
// current moves the current column to 3.
bool TZDGrid::SetFixed(int32_t& fixed, int32_t value, int32_t count, int32_t& current)
{
    if (value < 0 || value >= count) return false;
    fixed = value;
    current = std::max(current, fixed);
    return true;
}

// Scrolling goes by whole cells, as far as the last one fully in view.
void TZDGrid::UpdateScrollBars()
{
    auto range = [](int32_t count, int32_t fixed, int room, int step) {
        // With count 10, fixed 1, room 65 and step 10, five scrolling cells fit and the range ends
        // at 4, where cells 5 to 9 are in view. If the fixed cells take all the room, one is still
        // counted as fitting, which keeps the first scrolling index below the count.
        const int32_t fitting = std::max(1, (room - fixed * step) / step);
        return std::max(0, count - fixed - fitting);
    };
    // This size is measured as if no scroll bars were needed, so a bar that appears does not
    // change the range it was computed from.
    horizontalScrollBar()->setRange(0, range(m_colCount, m_fixedCols, maximumViewportSize().width(), ColWidth + LineWidth));
    verticalScrollBar()->setRange(0, range(m_rowCount, m_fixedRows, maximumViewportSize().height(), RowHeight + LineWidth));
    horizontalScrollBar()->setPageStep(1);
    verticalScrollBar()->setPageStep(1);
}

void TZDGrid::DrawCell(QPainter& painter, int32_t column, int32_t row, const QRect& rect) const
{
    const GRIDCELLINFO* cell = m_cells->Cell(column, row);
    // A cell the store lacks (after a count went to nothing) is drawn blank.
    if (!cell) return painter.fillRect(rect, Qt::white);
    painter.fillRect(rect, ColorOf(cell->FonColor));
    if (cell->Text.empty()) return;
    QFont font = this->font();
    // Qt does not accept point sizes of zero or less, so a stored 0 is drawn as 1.
    font.setPointSize(std::clamp(cell->FontSize, 1, 500));
    font.setBold(cell->FontStyle & FontStyle::Bold);
    font.setItalic(cell->FontStyle & FontStyle::Italic);
    font.setUnderline(cell->FontStyle & FontStyle::Underline);
    font.setStrikeOut(cell->FontStyle & FontStyle::StrikeOut);
    // Keeps the clip, font and pen of this cell from reaching the next one.
    painter.save();
    painter.setClipRect(rect);
    painter.setFont(font);
    painter.setPen(ColorOf(cell->FontColor));
    // Far larger than the cell, so long text is cut by the clip at the cell's edge and not by its
    // own layout area.
    const QRect textArea(rect.left() + TextIndent, rect.top() + TextIndent, rect.width() + ColWidth * 8, rect.height() * 8);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, DesignToQt(cell->Text));
    painter.restore();
}

void TZDGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    // The ground has the line colour; the gaps left between cells become the grid lines.
    painter.fillRect(viewport()->rect(), LineColor);
    const int w = viewport()->width(), h = viewport()->height();
    for (int32_t row = 0; row < m_rowCount; ++row) {
        // Jumps over the rows scrolled away: with 1 fixed row and TopRow() at 500, row 0 is
        // followed directly by row 500. Painting so costs by the cells in view, not by the size of
        // the grid.
        if (row == m_fixedRows && row < TopRow()) row = TopRow();
        auto y = Offset(row, m_fixedRows, TopRow(), RowHeight + LineWidth);
        if (!y) continue;
        // Positions grow with the index, so the first row below the viewport ends the loop;
        // columns do the same at the right edge.
        if (*y >= h) break;
        for (int32_t column = 0; column < m_colCount; ++column) {
            if (column == m_fixedCols && column < LeftCol()) column = LeftCol();
            auto rect = CellRect(column, row);
            if (!rect) continue;
            if (rect->left() >= w) break;
            DrawCell(painter, column, row, *rect);
        }
    }
}

void TZDGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int32_t first = LeftCol(), top = TopRow();
    // The reverse of Offset: with fixed 1, start 4 and step 10, pixel 25 falls in slot 2 and gives
    // index 5. The line after a cell counts as part of that cell.
    auto indexAt = [](int pixel, int32_t fixed, int32_t start, int step) {
        const int32_t slot = pixel / step;
        return slot < fixed ? slot : start + (slot - fixed);
    };
    const int32_t column = indexAt(at.x(), m_fixedCols, first, ColWidth + LineWidth);
    const int32_t row = indexAt(at.y(), m_fixedRows, top, RowHeight + LineWidth);
    // A press on a fixed cell or past the last one leaves the current cell as it was.
    if (column >= m_fixedCols && column < m_colCount && row >= m_fixedRows && row < m_rowCount) {
        m_col = column;
        m_row = row;
    }
    viewport()->update();
}

void TZDGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The number of cells that fit has changed, and the scroll ranges depend on it.
    UpdateScrollBars();
}

// Repaints everything instead of shifting pixels, which would drag the fixed cells along.
void TZDGrid::scrollContentsBy(int, int) { viewport()->update(); }

}  // namespace kartolo
