/*
 * Paints four button icons as vector shapes on a 16-unit square. Each public function passes a
 * painting lambda to Drawn, which adds the shared side length and leaves making the icon to
 * Glyphs::Drawn.
 */
#include "viewer/GPSGlyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

#include "viewer/ToolGlyphs.h"

namespace kartolo::GPSGlyphs {
namespace {

constexpr int Side = 16;

QIcon Drawn(const std::function<void(QPainter&)>& draw) { return Glyphs::Drawn(draw, Side); }

}  // namespace

QIcon Start()
{
    return Drawn([](QPainter& p) {
        QPainterPath arrow;
        arrow.moveTo(4, 2);
        arrow.lineTo(13, 8);
        arrow.lineTo(4, 14);
        arrow.closeSubpath();
        p.setPen(QPen(QColor(0, 96, 0), 1));
        p.setBrush(QColor(0, 176, 0));
        p.drawPath(arrow);
    });
}

QIcon Stop()
{
    return Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(128, 0, 0), 1));
        p.setBrush(QColor(208, 0, 0));
        // A one-unit pen centred on 3.5 covers 3 to 4, so the half coordinates keep the outline on
        // whole units.
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
    });
}

QIcon Find()
{
    return Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(32, 32, 96), 2));
        p.setBrush(QColor(200, 224, 255));
        p.drawEllipse(QRectF(2, 2, 8, 8));
        // The circle's rim crosses the diagonal at about 8.8, so the handle starts where the lens
        // ends.
        p.drawLine(QPointF(9, 9), QPointF(14, 14));
    });
}

QIcon ClearLog()
{
    return Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(96, 96, 96), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 1.5, 9, 12));
        p.setPen(QPen(QColor(192, 0, 0), 2));
        p.drawLine(QPointF(8, 8), QPointF(14, 14));
        p.drawLine(QPointF(14, 8), QPointF(8, 14));
    });
}

}  // namespace kartolo::GPSGlyphs
