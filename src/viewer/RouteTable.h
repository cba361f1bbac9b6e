#pragma once
// The route table of the route window: one row per route of the session's
// routes layer under a header row, drawn cell by cell (name, width, colour,
// shown, length in metres).  Rows count as the grid counts them: row 0 is the
// header, row r shows route r - 1, and the last row is always empty.  The
// header is the view's own, so the user can size the columns.

#include <QTableWidget>

namespace kartolo {

class TViewerSession;

class TRouteTable final : public QTableWidget {
    Q_OBJECT

public:
    static constexpr int ColumnName = 0;
    static constexpr int ColumnWidth = 1;
    static constexpr int ColumnColor = 2;
    static constexpr int ColumnShown = 3;
    static constexpr int ColumnLength = 4;
    static constexpr int RowHeight = 18;

    TRouteTable(TViewerSession& session, QWidget* parent);

    // Routes count + 2 after every change of the routes.
    int RowCount() const { return rowCount() + 1; }
    void SetRowCount(int rows) { setRowCount(std::max(rows - 1, 0)); }
    // The grid's current row (0 is the header, which is never current).
    int Row() const { return currentRow() + 1; }
    int Col() const { return currentColumn(); }
    void SetCurrentCell(int col, int row) { setCurrentCell(row - 1, col); }
    // The rectangle of a cell in the viewport, row 0 being the header.
    QRect CellRect(int col, int row) const;

    // Draws cell (col, row) into `rect`; `selected` is the grid's selection.
    void RouteTableDrawCell(QPainter& painter, int col, int row, const QRect& rect, bool selected) const;

protected:
    // A width of 0 makes an area, which the bare number does not tell.
    bool viewportEvent(QEvent* event) override;

private:
    TViewerSession& m_session;
};

}  // namespace kartolo
