/*
 * Reads and writes a widget's own font and text colour, converting font names between Windows-1251
 * and Unicode. Each font setter copies the current font, changes its part and sets the copy back,
 * so the other traits survive.
 */
#include "formlang/WidgetFont.h"

#include <QWidget>

#include "base/Cp1251.h"

namespace kartolo {
namespace {

// Windows fonts take sizes well below and above what a form can show;
// outside this range Qt would refuse or misdraw them.
constexpr int32_t MinPoints = 1;
constexpr int32_t MaxPoints = 500;

}  // namespace

std::string TWidgetFont::Name() const { return Cp1251::FromUtf8(m_widget.font().family().toStdString()); }

void TWidgetFont::SetName(std::string_view name)
{
    QFont font = m_widget.font();
    font.setFamily(QString::fromStdString(Cp1251::ToUtf8(name)));
    m_widget.setFont(font);
}

void TWidgetFont::SetColor(int32_t color)
{
    // Kept as given, so Color() returns the same number, even bits above the low 24 that the
    // QColor drops.
    m_color = color;
    const QColor qcolor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    QPalette palette = m_widget.palette();
    // Labels, edit fields and buttons draw their text with different palette roles, so all three
    // are set.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, qcolor);
    m_widget.setPalette(palette);
}

int32_t TWidgetFont::Size() const { return m_widget.font().pointSize(); }

void TWidgetFont::SetSize(int32_t points)
{
    QFont font = m_widget.font();
    // A negative size counts by its magnitude: -12 gives 12, 0 gives 1 and 900 gives 500.
    font.setPointSize(std::clamp(points < 0 ? -points : points, MinPoints, MaxPoints));
    m_widget.setFont(font);
}

int32_t TWidgetFont::Style() const
{
    const QFont font = m_widget.font();
    return (font.bold() ? FontStyle::Bold : 0) | (font.italic() ? FontStyle::Italic : 0) |
           (font.underline() ? FontStyle::Underline : 0) | (font.strikeOut() ? FontStyle::StrikeOut : 0);
}

// Replaces all four traits: a clear bit switches its trait off.
void TWidgetFont::SetStyle(int32_t style)
{
    QFont font = m_widget.font();
    font.setBold(style & FontStyle::Bold);
    font.setItalic(style & FontStyle::Italic);
    font.setUnderline(style & FontStyle::Underline);
    font.setStrikeOut(style & FontStyle::StrikeOut);
    m_widget.setFont(font);
}

}  // namespace kartolo
