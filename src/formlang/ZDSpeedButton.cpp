/*
 * Keeps the button's down state in m_down and mirrors it into Qt's checked state through SetDown,
 * whether the change comes from a click or from a property. Clicks arrive in nextCheckState and
 * property writes in SetOwn; both apply the group rules and then release the other buttons of the
 * group. The glyph is lent out by GetOwn and read again at each paint.
 */
#include "formlang/ZDSpeedButton.h"

#include "formlang/BitmapImage.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace kartolo {
namespace {

using P = TDesignProperty;

}  // namespace

TZDSpeedButton::TZDSpeedButton(QWidget* parent) : QToolButton(parent), TZDControl(*this, TZDClass::SpeedButton)
{
    resize(23, 22);
    // Qt ignores setChecked on a button that is not checkable, so SetDown depends on this.
    setCheckable(true);
    // Qt emits clicked after nextCheckState, so Click already sees the new down state.
    connect(this, &QToolButton::clicked, this, [this] { Click(); });
}

TDesignValue TZDSpeedButton::GetOwn(TDesignProperty property)
{
    switch (property) {
    case P::AllowAllUp: return TDesignValue::Boolean(m_allowAllUp);
    case P::Flat: return TDesignValue::Boolean(autoRaise());
    case P::GroupIndex: return TDesignValue::Integer(m_groupIndex);
    case P::Glyph: return TDesignValue::OfBitmap(m_glyph);
    case P::Down: return TDesignValue::Boolean(m_down);
    case P::Hint: return TDesignValue::OfText(DesignFromQt(toolTip()));
    default: return {};
    }
}

bool TZDSpeedButton::SetOwn(TDesignProperty property, const TDesignSetting& value)
{
    switch (property) {
    case P::AllowAllUp: m_allowAllUp = value.Flag; return true;
    case P::Flat: setAutoRaise(value.Flag); return true;
    case P::GroupIndex:
        m_groupIndex = value.Number;
        if (m_groupIndex == 0) SetDown(false);
        return true;
    // GroupIndex has to be set before Down, because a Down that arrives while the index is still 0
    // is accepted but dropped.
    case P::Down:
        // Without a group the button cannot stay down, and a down button of
        // a group that does not allow all up stays down.
        if (value.Flag == m_down || m_groupIndex == 0 || (m_down && !m_allowAllUp)) return true;
        SetDown(value.Flag);
        if (m_down) ReleaseGroup();
        return true;
    case P::Hint: setToolTip(DesignToQt(value.Text)); return true;
    default: return false;
    }
}

void TZDSpeedButton::SetDown(bool down)
{
    m_down = down;
    setChecked(down);
}

void TZDSpeedButton::ReleaseGroup()
{
    // Only direct children of the same parent are searched, so equal group indexes under different
    // parents do not affect each other.
    if (!parentWidget()) return;
    for (QObject* sibling : parentWidget()->children())
        if (auto* other = dynamic_cast<TZDSpeedButton*>(sibling); other && other != this && other->m_groupIndex == m_groupIndex)
            other->SetDown(false);
}

void TZDSpeedButton::nextCheckState()
{
    // Replaces Qt's plain toggle; without a group the click still counts, but the button comes up
    // again.
    if (m_groupIndex == 0) return SetDown(false);
    if (!m_down) {
        SetDown(true);
        ReleaseGroup();
    } else if (m_allowAllUp) {
        SetDown(false);
    } else {
        SetDown(true);
    }
}

// The glyph is painted from the bitmap each time, so that a script drawing
// on it is seen at the next repaint.
void TZDSpeedButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QImage glyph = ImageOfBitmap(m_glyph, true);
    // A missing glyph gives an empty icon and size, leaving the style to draw just the button.
    option.icon = glyph.isNull() ? QIcon() : QIcon(QPixmap::fromImage(glyph));
    option.iconSize = glyph.isNull() ? QSize() : glyph.size();
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

}  // namespace kartolo
