#pragma once
// The component names colours 0x00BBGGRR; Qt wants them the other way round.
// A system colour (0xFF or 0x80 in the top byte) is the button face here,
// the only one the editors use.

#include <QColor>
#include <QPalette>

#include <cstdint>

namespace kartolo {

inline QColor BgrColor(uint32_t color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

inline int32_t ToBgr(const QColor& color)
{
    return int32_t(uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16);
}

// 0xFF00000F, the button face, as the editors' lists are painted.
inline constexpr uint32_t ButtonFaceColor = 0xFF00000Fu;

inline QColor SystemOrBgr(uint32_t color, const QPalette& palette)
{
    return (color >> 24) != 0 ? palette.color(QPalette::Button) : BgrColor(color);
}

}  // namespace kartolo
