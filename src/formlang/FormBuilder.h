#pragma once
// Builds a described form on a parent window: the parser with a factory
// that makes the real controls, each laid out by its Align on its parent,
// given the design-marks flag and the form's click handler.

#include <string>
#include <string_view>

#include "formlang/ZDControl.h"
#include "formlang/core/FormParser.h"

class QWidget;

namespace kartolo {

// A new control of the class on `parent`, shown with its parent.
TZDControl* CreateZDControl(TZDClass cls, QWidget& parent);

class TWidgetFormFactory final : public IFormControlFactory {
public:
    TWidgetFormFactory(QWidget& form, bool designMarks, FormClickHandler onClick)
        : m_form(form), m_designMarks(designMarks), m_onClick(std::move(onClick))
    {
    }

    IFormPropertyStore& CreateControl(TZDClass cls, IFormPropertyStore* parent) override;

private:
    QWidget& m_form;
    bool m_designMarks;
    FormClickHandler m_onClick;
};

// `text` in Windows-1251; the parser's message in Windows-1251, empty on success.
std::string ParseForm(std::string_view text, QWidget& parent, bool designMarks, FormClickHandler onClick);

}  // namespace kartolo
