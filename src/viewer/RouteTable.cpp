/*
 * Shows the session's routes layer as a table whose cells are painted straight from the route
 * objects, not from table items. The header and the delegate both forward to RouteTableDrawCell,
 * which numbers rows with the header as 0 and the first route as 1, while the Qt model and the
 * layer count routes from 0. Code that crosses between the two numberings has to shift by one.
 * Nothing about a route is cached here, so a repaint shows its current state.
 */
#include "viewer/RouteTable.h"

#include <algorithm>

#include <QHelpEvent>
#include <QHeaderView>
#include <QToolTip>
#include <QPainter>
#include <QStyledItemDelegate>

#include "base/Cp1251.h"
#include "model/MapObjects.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {
namespace {

// Widths and header texts are matched by column index, so the two arrays must keep the same order
// and length.
constexpr int ColumnWidths[] = {146, 35, 35, 34, 69};
const char* const HeaderTexts[] = {"Имя маршрута", "Толщ.", "Цвет", "Видим.", "Длина (м)"};
const QColor HeaderFill(0xCF, 0xCF, 0xCF);
const QColor SelectedNameFill(0xBF, 0xFF, 0xBF);
constexpr int ColorInset = 5;
// Header text starts 2 pixels in; the frame takes one more on the right.
constexpr int HeaderTextMargin = 4;
constexpr int ShownSquare = 10;
constexpr int32_t MetreDivisor = 100;

// The lowest byte is red: 0x0000FF gives pure red and 0xFF0000 pure blue. Bits above the low 24
// are ignored.
QColor FromBgr(int32_t colour)
{
    const auto c = uint32_t(colour);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Text is clipped to its cell, so a long name is cut at the edge instead of running into the next
// column. The saved state keeps the clip and pen from reaching later cells.
void DrawText(QPainter& painter, const QRect& cell, int dx, const QString& text)
{
    painter.save();
    painter.setClipRect(cell);
    painter.setPen(Qt::black);
    const QRect room = cell.adjusted(dx, 2, 0, 0);
    painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

// Paints header sections through the table's own drawing as row 0. It keeps a reference to the
// table, which creates it and must outlive its painting.
class TRouteHeader final : public QHeaderView {
public:
    TRouteHeader(const TRouteTable& table) : QHeaderView(Qt::Horizontal), m_table(table) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        m_table.RouteTableDrawCell(*painter, logicalIndex, 0, rect, false);
    }

private:
    const TRouteTable& m_table;
};

class TRouteCellDelegate final : public QStyledItemDelegate {
public:
    explicit TRouteCellDelegate(TRouteTable& table) : QStyledItemDelegate(&table), m_table(table) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        // Cleared first, because RouteTableDrawCell paints nothing for rows without a route or for
        // a hidden route's visibility cell.
        painter->fillRect(option.rect, Qt::white);
        m_table.RouteTableDrawCell(*painter, index.column(), index.row() + 1, option.rect, selected);
    }

private:
    const TRouteTable& m_table;
};

}  // namespace

TRouteTable::TRouteTable(TViewerSession& session, QWidget* parent)
    : QTableWidget(parent), m_session(session)
{
    setObjectName("RouteTable");
    setColumnCount(int(std::size(ColumnWidths)));
    setHorizontalHeader(new TRouteHeader(*this));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setFixedHeight(RowHeight + 1);
    horizontalHeader()->setHighlightSections(false);
    // The widths suit the narrow fonts of old; a wider font would cut the
    // short headers ("Толщ.", "Видим.") mid-word, so a column grows to its header.
    for (int c = 0; c < columnCount(); ++c) {
        const int headerWidth = fontMetrics().horizontalAdvance(QString::fromUtf8(HeaderTexts[c])) + HeaderTextMargin;
        // For example, a header text 34 pixels wide needs 38 with the margin, so a column listed
        // as 35 becomes 38.
        setColumnWidth(c, std::max(ColumnWidths[c], headerWidth));
    }
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new TRouteCellDelegate(*this));
    SetRowCount(2);
}

// Row 0 is the header, which is not part of the model, so it gives an empty rectangle; row 1 maps
// to model row 0.
QRect TRouteTable::CellRect(int col, int row) const
{
    return row == 0 ? QRect() : visualRect(model()->index(row - 1, col));
}

void TRouteTable::RouteTableDrawCell(QPainter& painter, int col, int row, const QRect& rect, bool selected) const
{
    if (row == 0) {
        painter.fillRect(rect, HeaderFill);
        painter.setPen(Qt::black);
        // A one pixel pen draws the frame one pixel beyond the rectangle's width and height, so
        // shrinking it keeps the right and bottom lines inside the cell.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        if (col >= 0 && col < int(std::size(HeaderTexts)))
            DrawText(painter, rect, 2, QString::fromUtf8(HeaderTexts[col]));
        return;
    }
    TMapObjects* routes = m_session.RoutesLayer();
    // Route rows run from 1 to RowCount() - 2: a count of 2 draws no route, a count of 3 draws
    // one.
    if (!routes || row > RowCount() - 2) return;
    const TMapObject* route = routes->Item(row - 1);
    if (!route) return;
    switch (col) {
    case ColumnName:
        // Selection is shown in the name cell only; the other columns look the same selected or
        // not.
        if (selected) painter.fillRect(rect, SelectedNameFill);
        DrawText(painter, rect, 5,
                 QString::fromStdString(Cp1251::ToUtf8(route->Params()->GetText(MapObjectParam::Name))));
        break;
    case ColumnWidth:
        DrawText(painter, rect, 5, QString::number(route->LineWidth()));
        break;
    case ColumnColor:
        painter.fillRect(rect.adjusted(ColorInset, ColorInset, -ColorInset, -ColorInset), FromBgr(route->Color()));
        break;
    case ColumnShown:
        if (route->Shown()) {
            // QRect's right() is left + width - 1, so the added 1 gives the true middle. A cell
            // from 0, 34 wide, has its centre at 17 and the square at 12 to 21, with 12 pixels
            // free on each side.
            const QPoint centre((rect.left() + rect.right() + 1) / 2, (rect.top() + rect.bottom() + 1) / 2);
            painter.fillRect(QRect(centre.x() - 5, centre.y() - 5, ShownSquare, ShownSquare), Qt::black);
        }
        break;
    case ColumnLength:
        DrawText(painter, rect, 5, QString::number(route->LengthInUnit(MetreDivisor)));
        break;
    default:
        break;
    }
}

// Answers tool tip events itself and leaves the rest to the base class. The tip appears only over
// the width cell of a route whose width is 0; anywhere else a tip still showing is hidden.
bool TRouteTable::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) return QTableWidget::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    TMapObjects* routes = m_session.RoutesLayer();
    // The index comes from the model and already counts from 0, so no shift is needed here, unlike
    // in RouteTableDrawCell.
    const TMapObject* route = routes && index.isValid() ? routes->Item(index.row()) : nullptr;
    if (route && index.column() == ColumnWidth && route->LineWidth() == 0)
        QToolTip::showText(help->globalPos(), QString::fromUtf8("Толщина 0: площадной объект (контур замкнут и залит)"), this);
    else
        QToolTip::hideText();
    return true;
}

}  // namespace kartolo
