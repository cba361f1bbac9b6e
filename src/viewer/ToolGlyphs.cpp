/*
 * Each tool glyph is a small painting function handed to Drawn, which supplies a transparent
 * pixmap with an antialiasing painter and wraps the result in an icon. The two zoom glyphs share
 * Lens. Logotip stands apart: it paints an opaque image of its own size, layer over layer.
 */
#include "viewer/ToolGlyphs.h"

#include <array>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

#include "viewer/core/AboutBox.h"

namespace kartolo::Glyphs {
namespace {

// Equals the default side of Drawn; the coordinates of the glyphs below are written for this size,
// so the two must change together.
constexpr int Side = 20;
const QColor Ink(0x20, 0x30, 0x60);
const QColor Blue(0x30, 0x60, 0xD0);

// A magnifying glass with a sign in it.
void Lens(QPainter& p, bool plus)
{
    p.setPen(QPen(Ink, 2));
    p.setBrush(QColor(0xE8, 0xF0, 0xFF));
    p.drawEllipse(QPointF(8, 8), 6, 6);
    // The rim meets the diagonal at about 8 + 6 * 0.71 = 12.2, so the handle starts just at its
    // edge.
    p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 12.5), QPointF(18, 18));
    p.setPen(QPen(Blue, 2));
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
    // The stroke above is already the minus; crossing it at the lens centre (8, 8) makes the plus.
    if (plus) p.drawLine(QPointF(8, 5), QPointF(8, 11));
}

}  // namespace

QIcon Drawn(const std::function<void(QPainter&)>& draw, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // The painter must let go of the pixmap before the icon is made from it.
    painter.end();
    return QIcon(pixmap);
}

QIcon Open()
{
    return Drawn([](QPainter& p) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(0xF0, 0xC8, 0x50));
        // The half coordinates put one-pixel lines on pixel centres, which keeps them sharp under
        // antialiasing.
        p.drawRect(QRectF(2.5, 5.5, 15, 11));
        p.setBrush(QColor(0xFF, 0xE0, 0x80));
        const QPointF flap[] = {{2.5, 16.5}, {5.5, 9.5}, {19.5, 9.5}, {17.5, 16.5}};
        p.drawPolygon(flap, 4);
    });
}

QIcon ActualSize()
{
    return Drawn([](QPainter& p) {
        p.setPen(Ink);
        QFont font = p.font();
        font.setPixelSize(10);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, Side, Side), Qt::AlignCenter, "1:1");
    });
}

QIcon ZoomOut()
{
    return Drawn([](QPainter& p) { Lens(p, false); });
}

QIcon ZoomIn()
{
    return Drawn([](QPainter& p) { Lens(p, true); });
}

QIcon FitAll()
{
    return Drawn([](QPainter& p) {
        p.setPen(QPen(Ink, 1));
        p.drawRect(QRectF(5.5, 5.5, 9, 9));
        // Four corners pointing out: the whole page in the window.
        for (const auto& [x, y, dx, dy] : {std::array{1, 1, 1, 1}, {19, 1, -1, 1}, {1, 19, 1, -1}, {19, 19, -1, -1}}) {
            // Each entry is a corner and the direction back towards the middle: {19, 1, -1, 1}
            // draws from (19, 1) to (15, 1) and to (19, 5).
            p.drawLine(QPointF(x, y), QPointF(x + 4 * dx, y));
            p.drawLine(QPointF(x, y), QPointF(x, y + 4 * dy));
        }
    });
}

QIcon Grid()
{
    return Drawn([](QPainter& p) {
        p.setPen(QPen(Ink, 1));
        // Gives lines at 3, 10 and 17, in both directions.
        for (int i = 3; i <= 17; i += 7) {
            p.drawLine(QPointF(i + 0.5, 2), QPointF(i + 0.5, 18));
            p.drawLine(QPointF(2, i + 0.5), QPointF(18, i + 0.5));
        }
    });
}

QIcon Compass()
{
    return Drawn([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xD0, 0x20, 0x20));
        const QPointF north[] = {{10, 1}, {13, 10}, {7, 10}};
        p.drawPolygon(north, 3);
        p.setBrush(Blue);
        const QPointF south[] = {{10, 19}, {13, 10}, {7, 10}};
        p.drawPolygon(south, 3);
        p.setPen(QPen(Ink, 1));
        // Drawn last, so that it covers the seam at y = 10 where the two needle halves share their
        // base.
        p.drawLine(QPointF(2, 10), QPointF(18, 10));
    });
}

QImage Logotip()
{
    QImage image(About::LogoWidth, About::LogoHeight, QImage::Format_RGB32);
    // The format has no alpha and a new image is uninitialised, so the ground has to be filled
    // first.
    image.fill(QColor(0xF4, 0xF6, 0xFA));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A city block plan: streets on a light ground, a river, a route with its
    // start and end flags.
    p.fillRect(QRect(0, 120, 100, 22), QColor(0x9C, 0xC8, 0xF0));
    p.setPen(QPen(QColor(0xC0, 0xC4, 0xCC), 6));
    // The streets come after the river and so cross over it.
    for (int x : {18, 50, 82}) p.drawLine(x, 0, x, 200);
    for (int y : {30, 80, 170}) p.drawLine(0, y, 100, y);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB8, 0xDC, 0xA8));
    // The blocks keep 3 pixels clear of the streets: the street at x = 18 is 6 wide and ends at
    // 21, and this block starts at 24.
    p.drawRect(24, 36, 20, 38);
    p.setBrush(QColor(0xE8, 0xD4, 0xB0));
    p.drawRect(56, 86, 20, 28);
    p.drawRect(24, 148, 20, 16);
    QPainterPath route;
    // The route's corners lie on the centre lines of the streets drawn above, so moving a street
    // means moving these points too.
    route.moveTo(18, 190);
    route.lineTo(18, 170);
    route.lineTo(50, 170);
    route.lineTo(50, 80);
    route.lineTo(82, 80);
    route.lineTo(82, 30);
    p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(route);
    auto flag = [&](QPointF at, QColor color) {
        p.setPen(QPen(color, 3));
        // From the foot the line goes 20 up the pole, out to the tip and back to the pole at half
        // height.
        const QPointF shape[] = {at, at + QPointF(0, -20), at + QPointF(20, -15), at + QPointF(0, -10)};
        p.drawPolyline(shape, 4);
    };
    flag({18, 190}, QColor(0xFF, 0x00, 0x00));
    flag({82, 30}, QColor(0x00, 0x00, 0xFF));
    return image;
}

}  // namespace kartolo::Glyphs
