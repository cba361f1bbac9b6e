#pragma once
// A control's font as scripts and the parser see it: the widget's own font
// and the colour of its text.

#include "script/ScriptFont.h"

class QWidget;

namespace kartolo {

class TWidgetFont final : public IScriptFont {
public:
    explicit TWidgetFont(QWidget& widget) : m_widget(widget) {}

    std::string Name() const override;
    void SetName(std::string_view name) override;
    int32_t Color() const override { return m_color; }
    void SetColor(int32_t color) override;
    int32_t Size() const override;
    void SetSize(int32_t points) override;
    int32_t Style() const override;
    void SetStyle(int32_t style) override;

private:
    QWidget& m_widget;
    int32_t m_color = 0;
};

}  // namespace kartolo
