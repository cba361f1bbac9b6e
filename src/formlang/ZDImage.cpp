/*
 * Draws one bitmap at a rectangle that is worked out afresh at each paint from the control's size
 * and the display flags. Setting a flag stores it and asks for a repaint. The bitmap itself cannot
 * be set through SetOwn: GetOwn hands out a reference to it, and ObjectLoaded is the call that
 * makes the control take its new size and repaint.
 */
#include "formlang/ZDImage.h"

#include <QPainter>

#include "formlang/BitmapImage.h"

namespace kartolo {
namespace {

using P = TDesignProperty;

}  // namespace

TZDImage::TZDImage(QWidget* parent) : QWidget(parent), TZDControl(*this, TZDClass::Image)
{
    resize(105, 105);
    WatchClicks(*this);
}

TDesignValue TZDImage::GetOwn(TDesignProperty property)
{
    switch (property) {
    case P::AutoSize: return TDesignValue::Boolean(m_autoSize);
    case P::Center: return TDesignValue::Boolean(m_center);
    case P::Hint: return TDesignValue::OfText(DesignFromQt(toolTip()));
    case P::Bitmap: return TDesignValue::OfBitmap(m_picture);
    case P::Proportional: return TDesignValue::Boolean(m_proportional);
    case P::Stretch: return TDesignValue::Boolean(m_stretch);
    case P::Transparent: return TDesignValue::Boolean(m_transparent);
    default: return {};
    }
}

bool TZDImage::SetOwn(TDesignProperty property, const TDesignSetting& value)
{
    switch (property) {
    case P::AutoSize: m_autoSize = value.Flag; FitPicture(); break;
    case P::Center: m_center = value.Flag; break;
    case P::Hint: setToolTip(DesignToQt(value.Text)); break;
    case P::Proportional: m_proportional = value.Flag; break;
    case P::Stretch: m_stretch = value.Flag; break;
    case P::Transparent: m_transparent = value.Flag; break;
    default: return false;
    }
    update();
    return true;
}

void TZDImage::ObjectLoaded(TDesignProperty property)
{
    if (property == P::Bitmap) FitPicture();
    update();
}

void TZDImage::FitPicture()
{
    // An empty picture keeps the control's present size, so that AutoSize does not shrink it to
    // nothing.
    if (!m_autoSize || m_picture.Empty()) return;
    resize(m_picture.Width(), m_picture.Height());
    Realign();
}

// Stretched, or proportional and larger than the control: scaled to the
// control, keeping the proportions when asked; then centred when asked.
QRect TZDImage::DestRect() const
{
    int w = m_picture.Width(), h = m_picture.Height();
    const int cw = width(), ch = height();
    // Proportional alone only shrinks: a picture that fits keeps its own size unless Stretch is on
    // too.
    if (m_stretch || (m_proportional && (w > cw || h > ch))) {
        if (m_proportional && w > 0 && h > 0) {
            const double aspect = double(w) / h;
            if (w > h) {
                // The longer side is fitted first and the other side corrects it: a 200x100
                // picture in a 100x40 control gives 100x50, which is too high, so it becomes
                // 80x40.
                w = cw;
                h = int(cw / aspect);
                if (h > ch) h = ch, w = int(ch * aspect);
            } else {
                h = ch;
                w = int(ch * aspect);
                if (w > cw) w = cw, h = int(cw / aspect);
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    // The offset is negative for a picture larger than the control, which cuts both edges alike:
    // 140 wide in 100 starts at -20.
    const int x = m_center ? (cw - w) / 2 : 0;
    const int y = m_center ? (ch - h) / 2 : 0;
    return QRect(x, y, w, h);
}

void TZDImage::paintEvent(QPaintEvent*)
{
    const QImage picture = ImageOfBitmap(m_picture, m_transparent);
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.drawImage(DestRect(), picture);
}

}  // namespace kartolo
