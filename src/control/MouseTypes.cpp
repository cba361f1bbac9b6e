/*
 * Turns a Qt mouse event into the control's own button number and shift bits.
 */
#include "control/MouseTypes.h"

#include <QMouseEvent>

namespace kartolo {

TMouseButton ButtonOf(const QMouseEvent& event)
{
    switch (event.button()) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    // Extra buttons, such as back and forward, count as left.
    default: return mbLeft;
    }
}

TShiftState ShiftOf(const QMouseEvent& event)
{
    TShiftState shift = 0;
    Qt::KeyboardModifiers keys = event.modifiers();
    if (keys & Qt::ShiftModifier) shift |= Shift::ssShift;
    if (keys & Qt::AltModifier) shift |= Shift::ssAlt;
    if (keys & Qt::ControlModifier) shift |= Shift::ssCtrl;
    // On a release the let-go button is no longer in buttons(), so its bit is missing; ButtonOf
    // names it.
    Qt::MouseButtons held = event.buttons();
    if (held & Qt::LeftButton) shift |= Shift::ssLeft;
    if (held & Qt::RightButton) shift |= Shift::ssRight;
    if (held & Qt::MiddleButton) shift |= Shift::ssMiddle;
    if (event.type() == QEvent::MouseButtonDblClick) shift |= Shift::ssDouble;
    return shift;
}

}  // namespace kartolo
