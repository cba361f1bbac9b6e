/*
 * Paints the rows of a layer or level list and reports clicks by row number. Qt asks the delegate
 * to paint a row; the delegate fetches that row's sign from the list, wraps the painter in a
 * canvas and passes both to DrawLayerLine. Signs are looked up during painting and not stored in
 * the items, so after a state change a repaint of the viewport is enough.
 */
#include "editors/MapLayerList.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <array>

#include "editors/EditorColors.h"
#include "platform/qt/QtCanvas.h"

namespace kartolo {
namespace {

// Blue is the high byte and red the low one, so this is pure red.
constexpr TColor SignColor = 0x0000FF;

void DrawEye(Canvas& canvas, int32_t left, int32_t top, int32_t bottom, TColor fill)
{
    canvas.SetPen(TPen::Solid(1, SignColor));
    canvas.SetBrush(TBrush::Solid(fill));
    canvas.DrawRectangle(left + 3, top + 3, left + 18, bottom - 3);
    // The lid and the pupil hang from the top edge and only the frame follows the bottom, so the
    // proportions fit a 20-pixel line.
    const std::array<TPoint, 3> lid{{{left + 15, top + 5}, {left + 5, top + 10}, {left + 15, top + 15}}};
    canvas.DrawPolyline(lid);
    canvas.DrawEllipse(left + 11, top + 7, left + 15, top + 13);
}

void DrawExclamation(Canvas& canvas, int32_t left, int32_t top, int32_t bottom)
{
    canvas.SetPen(TPen::Solid(1, SignColor));
    canvas.SetBrush(TBrush::Solid(SignColor));
    // In a line from 0 to 20 the stroke spans 2 to 13 and the dot 14 to 18.
    canvas.DrawEllipse(left + 10, top + 2, left + 13, bottom - 7);
    canvas.DrawEllipse(left + 10, bottom - 6, left + 13, bottom - 2);
}

}  // namespace

void DrawLayerLine(Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   std::string_view utf8Text, TLayerSign sign, TColor fill, TColor textColor)
{
    // The fill must come first because it covers the whole box, text and sign area included.
    canvas.FillRect(left, top, right, bottom, fill);
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.SetTextColor(textColor);
    canvas.DrawText(left + 40, top + 2, utf8Text);
    if (sign == TLayerSign::Eye) DrawEye(canvas, left, top, bottom, fill);
    if (sign == TLayerSign::Exclamation) DrawExclamation(canvas, left, top, bottom);
}

TMapLayerList::TMapLayerList(SignOfLine signOf, QWidget* parent) : QListWidget(parent), m_signOf(std::move(signOf))
{
    // The view does not own its delegate; the list being the delegate's parent is what frees it.
    setItemDelegate(new TMapLayerLineDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette face = palette();
    // The area below the last row is painted with Base, so it has to match the Button colour of
    // unselected rows.
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    setPalette(face);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (OnLineClick) OnLineClick(row(item));
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (OnLineDoubleClick) OnLineDoubleClick(row(item));
    });
}

int TMapLayerList::SelectedLine() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.first());
}

void TMapLayerList::contextMenuEvent(QContextMenuEvent* event)
{
    // popup returns at once, without waiting for a choice.
    if (m_popupMenu) m_popupMenu->popup(event->globalPos());
    event->accept();
}

void TMapLayerList::keyPressEvent(QKeyEvent* event)
{
    // A key that moves nothing, such as Down on the last row, reports no click.
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before && currentRow() >= 0 && OnLineClick) OnLineClick(currentRow());
}

void TMapLayerLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    const TColor fill = ToBgr(selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Button));
    const TColor text = selected ? ToBgr(palette.color(QPalette::HighlightedText)) : 0;
    const QRect r = option.rect;
    QtCanvas canvas(*painter);
    // QRect's right and bottom are inclusive: a row at y 20 with height 20 has bottom 39, and 40
    // is passed as the exclusive edge.
    DrawLayerLine(canvas, r.left(), r.top(), r.right() + 1, r.bottom() + 1, index.data().toString().toStdString(),
                  m_list->SignOf(index.row()), fill, text);
}

QSize TMapLayerLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), TMapLayerList::LineHeight};
}

}  // namespace kartolo
