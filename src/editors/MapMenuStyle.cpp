/*
 * Replaces the platform's drawing of menu and menu bar items and leaves other elements to the base
 * style. Qt first asks sizeFromContents for an item's size and later calls drawControl with a
 * rectangle of that size, so the extra room added in the first has to match the offsets used in
 * the second. Both drawing methods save the painter on entry and restore it on each way out.
 * NewMapMenu ties a style instance to the menu that uses it.
 */
#include "editors/MapMenuStyle.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include "editors/EditorColors.h"

namespace kartolo {
namespace {

// Turns "&Cut && Paste" into "Cut & Paste". Double ampersands are parked as a control character
// first; removing single ones straight away would delete them too.
QString WithoutAmpersands(QString text)
{
    // "&&" is a literal ampersand; a single one only marks the access key.
    text.replace(QLatin1String("&&"), QChar(0x1));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

// The mark's shape is given for the top of a 16-pixel cell; items are 20
// pixels taller than that, so the cell is centred on the item like its text.
void DrawCheckMark(QPainter& painter, const QRect& item, bool radio)
{
    // Moves the top edge alone: in an item 36 pixels high the cell starts (36 - 16) / 2 = 10
    // pixels down.
    const QRect r = item.adjusted(0, (item.height() - 16) / 2, 0, 0);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(radio ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    if (radio) {
        // A QRect built from two points includes both, so the dot is 9 pixels wide and high.
        painter.drawEllipse(QRect(QPoint(r.left() + 3, r.top() + 3), QPoint(r.left() + 11, r.top() + 11)));
        return;
    }
    const QPoint tick[] = {{r.left() + 4, r.top() + 7}, {r.left() + 6, r.top() + 13}, {r.left() + 10, r.top() + 2}};
    painter.drawPolyline(tick, 3);
}

}  // namespace

TMapMenuStyle::TMapMenuStyle() : QProxyStyle() {}

QSize TMapMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                      const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem) {
        // A platform size of 100 by 16 becomes 128 by 36. Separators are menu items as well and
        // grow by the same amount.
        result.rheight() += ExtraHeight;
        // Room for the strip and the caption's indent on top of the platform's width.
        result.rwidth() += CaptionLeft;
    }
    return result;
}

void TMapMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    // Gives null for options of another kind; those, and calls without a painter, fall through to
    // the base style.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item && painter && element == CE_MenuItem) {
        DrawMenuItem(*item, *painter);
        return;
    }
    if (item && painter && element == CE_MenuBarItem) {
        DrawMenuBarItem(*item, *painter);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TMapMenuStyle::DrawMenuItem(const QStyleOptionMenuItem& item, QPainter& painter) const
{
    painter.save();
    const QRect r = item.rect;
    // A separator never gets the selection bar, even if the state flag is set.
    const bool selected = item.state & State_Selected && item.menuItemType != QStyleOptionMenuItem::Separator;
    if (selected) {
        painter.setPen(BgrColor(SelectedPen));
        painter.setBrush(BgrColor(SelectedFill));
        // A one-pixel pen draws the right and bottom lines just outside the given size, so the
        // rectangle is shrunk by one to stay inside the item.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        painter.fillRect(r, Qt::white);
    }
    // The strip stays on the selected item too, inside its frame.
    const int frame = selected ? 1 : 0;
    // With a frame the strip starts one pixel later and is one narrower, so it still ends 20
    // pixels from the left and leaves the frame line uncovered.
    painter.fillRect(QRect(r.left() + frame, r.top() + frame, StripWidth - frame, r.height() - 2 * frame),
                     BgrColor(StripColor));
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        painter.setPen(Qt::black);
        // In an item spanning 0 to 99 the line runs from 28 to 95, the same 5-pixel right margin
        // as the text.
        painter.drawLine(r.left() + CaptionLeft, r.top() + 1, r.right() + 1 - 5, r.top() + 1);
        painter.restore();
        return;
    }
    // The mark and the icon share one place, so a checked item shows its mark and not its icon.
    if (item.checked && item.checkType != QStyleOptionMenuItem::NotCheckable)
        DrawCheckMark(painter, r, item.checkType == QStyleOptionMenuItem::Exclusive);
    else if (!item.icon.isNull())
        item.icon.paint(&painter, QRect(r.left() + 2, r.top() + (r.height() - 16) / 2, 16, 16));
    const bool enabled = item.state & State_Enabled;
    painter.setPen(enabled ? QColor(Qt::black) : BgrColor(DisabledText));
    painter.setFont(item.font);
    QString text = item.text;
    // Qt passes caption and shortcut as one string with a tab between them, as in "Open\tCtrl+O";
    // the shortcut is copied out before the caption is cut at the tab.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    const QString shortcut = tab >= 0 ? text.mid(tab + 1) : QString();
    if (tab >= 0) text.truncate(tab);
    const QRect textRect(r.left() + CaptionLeft, r.top(), r.width() - CaptionLeft - 5, r.height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, WithoutAmpersands(text));
    if (!shortcut.isEmpty()) painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, shortcut);
    painter.restore();
}

void TMapMenuStyle::DrawMenuBarItem(const QStyleOptionMenuItem& item, QPainter& painter) const
{
    painter.save();
    const QRect r = item.rect;
    // Sunken means the item's menu is open. Open and hovered items share the fill; the frame is
    // drawn for a hovered one whose menu is closed.
    const bool open = item.state & State_Sunken;
    const bool hot = item.state & State_Selected;
    painter.fillRect(r, open || hot ? BgrColor(StripColor) : item.palette.color(QPalette::Button));
    if (hot && !open) {
        painter.setPen(BgrColor(SelectedPen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter.setPen(open ? BgrColor(SelectedPen) : QColor(Qt::black));
    painter.setFont(item.font);
    painter.drawText(QRect(r.left() + 5, r.top() + 1, r.width() - 5, r.height() - 1),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, WithoutAmpersands(item.text));
    painter.restore();
}

QMenu* NewMapMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    auto* style = new TMapMenuStyle;
    // setStyle does not take ownership, so the style is made a child of the menu and is deleted
    // with it.
    style->setParent(menu);
    menu->setStyle(style);
    return menu;
}

}  // namespace kartolo
