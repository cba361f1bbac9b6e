#pragma once
// The owner-drawn look of the component's menus: items 20 pixels taller than
// the platform's, a light strip at the left, captions from x = 28 without
// ampersands, the selected item as a blue-framed bar.  Menus of the editors
// take it through NewMapMenu; any menu or menu bar may set it as its style.

#include <QProxyStyle>

class QMenu;
class QStyleOptionMenuItem;
class QWidget;

namespace kartolo {

class TMapMenuStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Colours are 0x00BBGGRR, as the component names them everywhere.
    static constexpr int ExtraHeight = 20;
    static constexpr int StripWidth = 20;
    static constexpr int CaptionLeft = 28;
    static constexpr unsigned SelectedFill = 0xFF7070;
    static constexpr unsigned SelectedPen = 0xFF0000;
    static constexpr unsigned StripColor = 0xFFE0E0;
    static constexpr unsigned DisabledText = 0x9F9F9F;

    TMapMenuStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;

private:
    void DrawMenuItem(const QStyleOptionMenuItem& item, QPainter& painter) const;
    void DrawMenuBarItem(const QStyleOptionMenuItem& item, QPainter& painter) const;
};

// A pop-up menu in the component's style; the style belongs to the menu.
QMenu* NewMapMenu(QWidget* parent);

}  // namespace kartolo
