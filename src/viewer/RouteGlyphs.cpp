/*
 * Paints the route window's icons in code. Each public function hands Drawn a lambda that paints
 * on the QPainter it receives, in coordinates that stay within about 20 by 20 units, with y
 * growing downwards. The helpers change the pen, and some the brush, without restoring them, so a
 * step that follows a helper sets what it needs itself. Order matters as well: later strokes and
 * fills cover earlier ones.
 */
#include "viewer/RouteGlyphs.h"

#include <QPainter>

#include "viewer/ToolGlyphs.h"

namespace kartolo::Glyphs {
namespace {

const QColor Ink(0x20, 0x30, 0x60);
const QColor Route(0xD0, 0x20, 0x20);
const QColor Paper(0xFF, 0xFF, 0xF0);

// The zigzag every route glyph shares.
void Track(QPainter& p)
{
    // Only the pen matters here, since a polyline is never filled whatever brush is set.
    p.setPen(QPen(Route, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF line[] = {{2, 17}, {7, 9}, {12, 13}, {17, 4}};
    p.drawPolyline(line, 4);
}

// The strokes reach 3 units each way from `at`: a centre of (16, 5) spans 13 to 19 across and 2 to
// 8 down, plus the round caps.
void Cross(QPainter& p, QPointF at)
{
    p.setPen(QPen(QColor(0xC0, 0x00, 0x00), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at + QPointF(-3, -3), at + QPointF(3, 3));
    p.drawLine(at + QPointF(-3, 3), at + QPointF(3, -3));
}

void Flag(QPainter& p, const QColor& colour)
{
    p.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 18), QPointF(5, 2));
    p.setPen(QPen(colour.darker(130), 1));
    p.setBrush(colour);
    // Drawn after the pole and from its top, so the cloth's left edge covers the pole between y 2
    // and 9.
    const QPointF cloth[] = {{5, 2}, {17, 5.5}, {5, 9}};
    p.drawPolygon(cloth, 3);
}

// A sheet with its corner turned and an arrow in or out.
void Sheet(QPainter& p, bool out)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    const QPointF sheet[] = {{3.5, 1.5}, {12.5, 1.5}, {16.5, 5.5}, {16.5, 18.5}, {3.5, 18.5}};
    p.drawPolygon(sheet, 5);
    p.setPen(QPen(QColor(0x30, 0x60, 0xD0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // With y growing downwards, `out` puts the tip at 15.5 and the arrow points down; otherwise
    // the tip is at 7.5 and it points up. The barbs end 3.5 back towards the tail, at 12 or 11.
    const double tip = out ? 15.5 : 7.5, tail = out ? 7.5 : 15.5;
    p.drawLine(QPointF(10, tail), QPointF(10, tip));
    const double back = out ? tip - 3.5 : tip + 3.5;
    p.drawLine(QPointF(10, tip), QPointF(6.5, back));
    p.drawLine(QPointF(10, tip), QPointF(13.5, back));
}

}  // namespace

QIcon NewRoute()
{
    return Drawn([](QPainter& p) {
        Track(p);
        p.setPen(QPen(QColor(0x10, 0x90, 0x10), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 14), QPointF(19, 14));
        p.drawLine(QPointF(16.5, 11.5), QPointF(16.5, 16.5));
    });
}

QIcon CloseRoute()
{
    return Drawn([](QPainter& p) {
        Track(p);
        p.setPen(QPen(Ink, 1));
        p.setBrush(Ink);
        // The two dots sit on the ends of the zigzag in Track, (17, 4) and (2, 17), and have to
        // move with it.
        p.drawEllipse(QPointF(17, 4), 2.5, 2.5);
        p.drawEllipse(QPointF(2, 17), 2, 2);
    });
}

QIcon DeleteRoute()
{
    return Drawn([](QPainter& p) {
        Track(p);
        Cross(p, {15, 15});
    });
}

QIcon DeleteLastPoint()
{
    return Drawn([](QPainter& p) {
        p.setPen(QPen(Route, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The first three points of Track; its last segment follows dotted, under the cross, so a
        // change to the zigzag belongs here too.
        const QPointF line[] = {{2, 17}, {7, 9}, {12, 13}};
        p.drawPolyline(line, 3);
        p.setPen(QPen(Route, 1, Qt::DotLine));
        p.drawLine(QPointF(12, 13), QPointF(17, 4));
        Cross(p, {16, 5});
    });
}

QIcon LoadRoutes()
{
    return Drawn([](QPainter& p) { Sheet(p, false); });
}

QIcon SaveRoutes()
{
    return Drawn([](QPainter& p) { Sheet(p, true); });
}

QIcon HideRoutes()
{
    return Drawn([](QPainter& p) {
        Track(p);
        p.setPen(QPen(Ink, 1.5));
        // The white fill hides the middle of the track, so the eye stays readable over it.
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(10, 10), 7, 4.5);
        p.setBrush(Ink);
        p.drawEllipse(QPointF(10, 10), 2, 2);
        p.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 17), QPointF(17, 3));
    });
}

QIcon StartFlag()
{
    return Drawn([](QPainter& p) { Flag(p, QColor(0xFF, 0x00, 0x00)); });
}

QIcon EndFlag()
{
    return Drawn([](QPainter& p) { Flag(p, QColor(0x00, 0x00, 0xFF)); });
}

QIcon FindRoute()
{
    return Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(0x10, 0x90, 0x10), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF line[] = {{2, 18}, {2, 10}, {10, 10}, {10, 3}, {18, 3}};
        p.drawPolyline(line, 5);
        p.setPen(QPen(Ink, 2));
        // An alpha of 200 lets the bend of the green line at (10, 10) show faintly through the
        // lens.
        p.setBrush(QColor(0xE8, 0xF0, 0xFF, 200));
        p.drawEllipse(QPointF(12, 12), 4.5, 4.5);
        p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15.5, 15.5), QPointF(19, 19));
    });
}

}  // namespace kartolo::Glyphs
