#pragma once
// Mouse buttons and shift states as the control's events report them: the
// button numbering and the shift bits of the component's original events.

#include <cstdint>

class QMouseEvent;

namespace kartolo {

enum TMouseButton : int32_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

using TShiftState = uint32_t;
namespace Shift {
inline constexpr TShiftState ssShift = 1u << 0;
inline constexpr TShiftState ssAlt = 1u << 1;
inline constexpr TShiftState ssCtrl = 1u << 2;
inline constexpr TShiftState ssLeft = 1u << 3;
inline constexpr TShiftState ssRight = 1u << 4;
inline constexpr TShiftState ssMiddle = 1u << 5;
inline constexpr TShiftState ssDouble = 1u << 6;
}  // namespace Shift

TMouseButton ButtonOf(const QMouseEvent& event);
TShiftState ShiftOf(const QMouseEvent& event);

}  // namespace kartolo
