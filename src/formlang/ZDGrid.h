#pragma once
// A string grid whose every cell is drawn from its cell store: the cell's
// background, then its text in its own size, colour and style at 5 pixels
// from the cell's top left corner, clipped to the cell.  The grid's own
// texts are never shown.  Fixed rows and columns stay in place when the
// rest scrolls; clicking a cell outside them makes it the current cell.

#include <QAbstractScrollArea>

#include <optional>

#include "base/RefCounted.h"
#include "formlang/ZDControl.h"
#include "formlang/core/GridCells.h"

namespace kartolo {

class TZDGrid final : public QAbstractScrollArea, public TZDControl {
public:
    static constexpr int ColWidth = 64;
    static constexpr int RowHeight = 24;
    static constexpr int LineWidth = 1;
    static constexpr int TextIndent = 5;

    explicit TZDGrid(QWidget* parent);
    ~TZDGrid() override;

    TGridCells& Cells() const { return *m_cells; }
    int32_t ColCount() const { return m_colCount; }
    int32_t RowCount() const { return m_rowCount; }
    // The cell's rectangle in the viewport, none when it is scrolled away.
    std::optional<QRect> CellRect(int32_t column, int32_t row) const;

protected:
    TDesignValue GetOwn(TDesignProperty property) override;
    bool SetOwn(TDesignProperty property, const TDesignSetting& value) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void SetColCount(int32_t count);
    void SetRowCount(int32_t count);
    bool SetFixed(int32_t& fixed, int32_t value, int32_t count, int32_t& current);
    void UpdateScrollBars();
    void DrawCell(QPainter& painter, int32_t column, int32_t row, const QRect& rect) const;
    // The first scrolled column and row shown.
    int32_t LeftCol() const;
    int32_t TopRow() const;
    // Offset of a cell along one axis, none when scrolled away.
    static std::optional<int> Offset(int32_t index, int32_t fixed, int32_t first, int step);

    // The counts come first: the cell store is made from them.
    int32_t m_colCount = 5;
    int32_t m_rowCount = 5;
    int32_t m_fixedCols = 1;
    int32_t m_fixedRows = 1;
    int32_t m_col = 1;
    int32_t m_row = 1;
    Ref<TGridCells> m_cells;
};

}  // namespace kartolo
