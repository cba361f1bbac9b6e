/*
 * Draws menu entries in the map's look on top of the platform style. drawControl sends pop-up
 * entries and bar entries to two separate painting methods and leaves the rest to the base style.
 * Both methods work back to front, so later steps cover earlier ones, and both save and restore
 * the painter's state around their changes.
 */
#include "formlang/MapMenuBuilderStyle.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

namespace kartolo {
namespace {

// The low byte is red, so 0xFF7070 has red 0x70, green 0x70 and blue 0xFF: a light blue.
QColor Bgr(uint32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// A rectangle as the map's drawing gives it, right and bottom excluded:
// outlined with the pen, filled with the brush.
void Rectangle(QPainter& painter, int left, int top, int right, int bottom, const QColor& pen, const QColor& fill)
{
    if (right <= left || bottom <= top) return;
    // The pen colour covers the whole area, and the fill then leaves a one-pixel border of it.
    // QRect corners are inclusive, hence the minus one: 0 to 10 paints 0 to 9, filled from 1 to 8.
    // With a side of two pixels or less, all of it stays in the pen colour.
    painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), pen);
    if (right - left > 2 && bottom - top > 2) painter.fillRect(QRect(QPoint(left + 1, top + 1), QPoint(right - 2, bottom - 2)), fill);
}

// Text whose top-left corner is at the point, clipped to the rectangle.
void TextAt(QPainter& painter, const QRect& clip, QPoint at, const QString& text)
{
    painter.save();
    painter.setClipRect(clip);
    // The extra 1000 pixels let long text run on in one line; the clip cuts it at the entry's
    // edge.
    painter.drawText(QRect(at, QPoint(clip.right() + 1000, clip.bottom())), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     text);
    painter.restore();
}

void DrawMark(QPainter& painter, const QRect& r, bool radio)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::black);
    if (radio) {
        painter.drawEllipse(QRect(QPoint(r.left() + 3, r.top() + 3), QPoint(r.left() + 11, r.top() + 11)));
    } else {
        const QPoint tick[] = {{r.left() + 4, r.top() + 7}, {r.left() + 6, r.top() + 13}, {r.left() + 10, r.top() + 2}};
        painter.drawPolyline(tick, 3);
    }
    painter.restore();
}

}  // namespace

// "&File" gives "File", "A && B" gives "A & B", and a single "&" at the end is dropped.
QString MapMenuCaption(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (++i == caption.size()) break;
        }
        shown += caption[i];
    }
    return shown;
}

QSize TMapMenuBuilderStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                             const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    // Bar entries have a contents type of their own and keep the platform's width.
    if (type == CT_MenuItem) result.rwidth() += ExtraWidth;
    return result;
}

void TMapMenuBuilderStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    const auto* entry = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (entry && painter && element == CE_MenuItem) return DrawPopUpEntry(*entry, *painter);
    if (entry && painter && element == CE_MenuBarItem) return DrawBarEntry(*entry, *painter);
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TMapMenuBuilderStyle::DrawPopUpEntry(const QStyleOptionMenuItem& entry, QPainter& painter) const
{
    painter.save();
    const QRect r = entry.rect;
    const int right = r.left() + r.width(), bottom = r.top() + r.height();
    const bool separator = entry.menuItemType == QStyleOptionMenuItem::Separator;
    const bool selected = (entry.state & State_Selected) && !separator;
    const QColor fill = selected ? Bgr(SelectedFill) : QColor(Qt::white);
    const QColor pen = selected ? Bgr(SelectedPen) : QColor(Qt::white);
    painter.setFont(entry.font);
    painter.setPen((entry.state & State_Enabled) ? QColor(Qt::black) : Bgr(DisabledText));
    QString caption = entry.text, shortCut;
    // Text after the first tab is the shortcut: Open, a tab and Ctrl+O split into a caption at the
    // left and Ctrl+O at the right.
    if (const qsizetype tab = caption.indexOf(QLatin1Char('\t')); tab >= 0) {
        shortCut = caption.mid(tab + 1);
        caption.truncate(tab);
    }
    if (separator) {
        Rectangle(painter, r.left(), r.top(), right, bottom, pen, fill);
    } else {
        painter.fillRect(r, fill);
        TextAt(painter, r, QPoint(r.left() + CaptionLeft, r.top()), MapMenuCaption(caption));
    }
    if (!shortCut.isEmpty()) {
        const int width = painter.fontMetrics().horizontalAdvance(shortCut);
        // Right-aligned: with the right edge at 200 and a width of 40, the text starts at 155.
        TextAt(painter, r, QPoint(right - width - ShortCutRight, r.top()), shortCut);
    }
    // Painted after the background, so the strip keeps its colour on a selected entry, and before
    // the icon and mark that lie on it.
    painter.fillRect(QRect(r.left(), r.top(), StripWidth, r.height()), Bgr(Strip));
    if (separator) {
        // In an entry from 0 to 200 the line covers x 28 to 194, one row high.
        painter.fillRect(QRect(QPoint(r.left() + CaptionLeft, r.top() + 1), QPoint(right - ShortCutRight - 1, r.top() + 1)),
                         Qt::black);
    } else if (!entry.icon.isNull()) {
        painter.drawPixmap(r.topLeft(), entry.icon.pixmap(QSize(16, 16)));
    }
    // Drawn after the icon, so on an entry with both the mark lies over it.
    if (entry.checked && entry.checkType != QStyleOptionMenuItem::NotCheckable)
        DrawMark(painter, r, entry.checkType == QStyleOptionMenuItem::Exclusive);
    // The window system draws a submenu's arrow after the entry's own drawing.
    if (entry.menuItemType == QStyleOptionMenuItem::SubMenu) {
        QStyleOption arrow = entry;
        // The box is 11 pixels wide: with the right edge at 200 it covers 184 to 194. The palette
        // gets the text's pen colour, which is still set here, so the arrow's colour follows the
        // enabled state.
        arrow.rect = QRect(right - SubMenuArrowWidth, r.top(), SubMenuArrowWidth - ShortCutRight, r.height());
        arrow.palette.setColor(QPalette::ButtonText, painter.pen().color());
        arrow.palette.setColor(QPalette::WindowText, painter.pen().color());
        proxy()->drawPrimitive(PE_IndicatorArrowRight, &arrow, &painter);
    }
    painter.restore();
}

void TMapMenuBuilderStyle::DrawBarEntry(const QStyleOptionMenuItem& entry, QPainter& painter) const
{
    painter.save();
    const QRect r = entry.rect;
    // Open (its pop-up showing) is the selected state; under the mouse only, hot.
    const bool open = (entry.state & State_Selected) && (entry.state & State_Sunken);
    const bool hot = (entry.state & State_Selected) && !open;
    const QString caption = MapMenuCaption(entry.text);
    const QPoint at(r.left() + BarCaptionLeft, r.top() + BarCaptionTop);
    painter.setFont(entry.font);
    painter.fillRect(r, open ? Bgr(Strip) : entry.palette.color(QPalette::Button));
    painter.setPen(open ? Bgr(BarOpenText) : entry.palette.color(QPalette::ButtonText));
    TextAt(painter, r, at, caption);
    if (hot) {
        // The frame's fill covers the caption just drawn, so the caption is drawn again on top
        // with the same pen.
        Rectangle(painter, r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), Bgr(SelectedPen), Bgr(Strip));
        TextAt(painter, r, at, caption);
    }
    painter.restore();
}

}  // namespace kartolo
