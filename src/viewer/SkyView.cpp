/*
 * Clear and Draw paint into an off-screen picture and ask for a repaint; paintEvent scales that
 * picture to the widget, so a resize needs no satellite data.
 */
#include "viewer/SkyView.h"

#include <QPainter>

#include <algorithm>

namespace kartolo {
namespace {

const QColor Background(0x80, 0x80, 0x80);
const QColor Sky(0x00, 0x7F, 0x3F);
const QColor NoSignal(0xFF, 0x00, 0x00);
const QColor Signal(0x00, 0xFF, 0x00);
constexpr int SatelliteRadius = 3;

}  // namespace

TSkyView::TSkyView(QWidget* parent)
    : QWidget(parent), m_picture(PictureSize, PictureSize, QImage::Format_RGB32)
{
    setObjectName("SatSheme");
    setMinimumSize(PictureSize / 2, PictureSize / 2);
    Clear();
}

void TSkyView::Clear()
{
    m_picture.fill(Background);
    update();
}

void TSkyView::Draw(const std::vector<TSatellite>& satellites)
{
    QPainter painter(&m_picture);
    painter.setPen(Qt::black);
    painter.setBrush(Sky);
    // The one-pixel outline reaches one pixel beyond the rectangle's size, so a side of 99 covers
    // pixels 0 to 99.
    painter.drawEllipse(QRect(0, 0, PictureSize - 1, PictureSize - 1));
    painter.setPen(Qt::NoPen);
    for (const TSatellite& satellite : satellites) {
        // The signal is compared as text, so only exactly this wording turns a satellite red.
        painter.setBrush(satellite.Signal == "0 дб" ? NoSignal : Signal);
        painter.drawEllipse(QRect(satellite.X - SatelliteRadius, satellite.Y - SatelliteRadius, 2 * SatelliteRadius,
                                  2 * SatelliteRadius));
    }
    painter.end();
    update();
}

void TSkyView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A 200 x 120 widget gives side 120 and a target starting at x = 40, y = 0.
    const int side = std::min(width(), height());
    const QRect target((width() - side) / 2, (height() - side) / 2, side, side);
    painter.drawImage(target, m_picture);
}

}  // namespace kartolo
