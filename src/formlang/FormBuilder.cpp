/*
 * Builds the widgets of a form from its text description. ParseForm gives the parser a factory;
 * for each control asked for, the factory makes the widget inside its parent and hands back the
 * store that takes its properties.
 */
#include "formlang/FormBuilder.h"

#include "formlang/AlignLayout.h"
#include "formlang/ZDActiveX.h"
#include "formlang/ZDGrid.h"
#include "formlang/ZDImage.h"
#include "formlang/ZDSpeedButton.h"
#include "formlang/ZDStandardControls.h"
#include "formlang/ZelDesignLib.h"

namespace kartolo {

TZDControl* CreateZDControl(TZDClass cls, QWidget& parent)
{
    // The parent gets its layout before the child exists, so a later alignment request finds one
    // to run.
    TAlignLayout::Of(parent);
    // A new class needs its case below: without one this stays null, and it is used right after
    // the switch.
    TZDControl* control = nullptr;
    switch (cls) {
    case TZDClass::Label: control = new TZDLabel(&parent); break;
    case TZDClass::Button: control = new TZDButton(&parent); break;
    case TZDClass::ComboBox: control = new TZDComboBox(&parent); break;
    case TZDClass::GroupBox: control = new TZDGroupBox(&parent); break;
    case TZDClass::CheckBox: control = new TZDCheckBox(&parent); break;
    case TZDClass::RadioButton: control = new TZDRadioButton(&parent); break;
    case TZDClass::Edit: control = new TZDEdit(&parent); break;
    case TZDClass::Memo: control = new TZDMemo(&parent); break;
    case TZDClass::ListBox: control = new TZDListBox(&parent); break;
    case TZDClass::ActiveX: control = new TZDActiveX(&parent); break;
    case TZDClass::SpeedButton: control = new TZDSpeedButton(&parent); break;
    case TZDClass::Grid: control = new TZDGrid(&parent); break;
    case TZDClass::Image: control = new TZDImage(&parent); break;
    }
    // A control made on a form that is already on screen shows at once.
    control->Widget().setVisible(true);
    return control;
}

IFormPropertyStore& TWidgetFormFactory::CreateControl(TZDClass cls, IFormPropertyStore* parent)
{
    QWidget* parentWidget = &m_form;
    // With no parent, or a store of another kind, the cast gives null and the control goes
    // directly on the form.
    if (auto* store = dynamic_cast<TZelDesignLib*>(parent)) parentWidget = &store->Control().Widget();
    TZDControl* control = CreateZDControl(cls, *parentWidget);
    control->SetDesignMarks(m_designMarks);
    control->SetClickHandler(m_onClick);
    return control->DesignLib();
}

std::string ParseForm(std::string_view text, QWidget& parent, bool designMarks, FormClickHandler onClick)
{
    // The factory lasts for the parse alone; the controls stay behind as children of their parent
    // widgets.
    TWidgetFormFactory factory(parent, designMarks, std::move(onClick));
    return ParseFormDescription(text, factory);
}

}  // namespace kartolo
