#pragma once
// How the entries built from a map's menus look.  Entries directly in a menu
// bar have the bar drawing: the caption at (left + 5, top + 1) on the bar,
// on 0xFFE0E0 in 0xFF0000 while open, framed in 0xFF0000 while under the
// mouse.  All other entries have the pop-up drawing: 30 pixels wider than
// the platform's, white (0xFF7070 when selected), the caption at x = 28
// from the top, a 20-pixel 0xFFE0E0 strip at the left with the glyph at the
// entry's top-left corner, separators as a black line one pixel below the
// top, ticks and radio dots in black, and a submenu's arrow at the right.  Colours are 0x00BBGGRR, as the map
// stores them; positions count from the entry's top-left corner.

#include <QProxyStyle>

class QStyleOptionMenuItem;

namespace kartolo {

class TMapMenuBuilderStyle final : public QProxyStyle {
public:
    static constexpr int ExtraWidth = 30;
    static constexpr int StripWidth = 20;
    static constexpr int CaptionLeft = 28;
    static constexpr int ShortCutRight = 5;
    static constexpr int SubMenuArrowWidth = 16;
    static constexpr int BarCaptionLeft = 5;
    static constexpr int BarCaptionTop = 1;
    static constexpr uint32_t Strip = 0xFFE0E0;
    static constexpr uint32_t SelectedFill = 0xFF7070;
    static constexpr uint32_t SelectedPen = 0xFF0000;
    static constexpr uint32_t DisabledText = 0x9F9F9F;
    static constexpr uint32_t BarOpenText = 0xFF0000;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;

private:
    void DrawPopUpEntry(const QStyleOptionMenuItem& entry, QPainter& painter) const;
    void DrawBarEntry(const QStyleOptionMenuItem& entry, QPainter& painter) const;
};

// The caption as the entries show it: every "&" goes, and the character
// after it stays as it is, so "&&" shows one.
QString MapMenuCaption(const QString& caption);

}  // namespace kartolo
