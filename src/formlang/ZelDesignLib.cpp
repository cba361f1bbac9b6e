/*
 * Translates property names and loosely typed values into typed settings for one control. A name
 * is looked up in the list for the control's class, the value is converted by the property's kind,
 * and the result goes to the control's Set. The onClick text is the exception: it is kept here and
 * the control is not asked for it. False means an unknown name, a value that does not convert or a
 * refusal by the control.
 */
#include "formlang/ZelDesignLib.h"

#include "base/Cp1251.h"
#include "formlang/ZDControl.h"
#include "formlang/core/ValueText.h"

namespace kartolo {

TZelDesignLib::TZelDesignLib(TZDControl& control) : m_control(control), m_properties(control.Class()) {}

TDesignValue TZelDesignLib::Get(std::string_view name)
{
    auto property = m_properties.Find(name);
    if (!property) return {};
    if (*property == TDesignProperty::onClick) return TDesignValue::OfText(m_onClick);
    return m_control.Get(*property);
}

bool TZelDesignLib::SetText(std::string_view name, std::string_view text)
{
    auto property = m_properties.Find(name);
    if (!property) return false;
    TDesignSetting setting{.Text = text};
    switch (PropertyKind(*property)) {
    case TPropertyKind::Alignment: {
        auto align = AlignFromText(text);
        if (!align) return false;
        setting.Number = int32_t(*align);
        break;
    }
    case TPropertyKind::Flag: setting.Flag = FlagFromText(text); break;
    case TPropertyKind::Integer: setting.Number = DecimalPrefix(text); break;
    case TPropertyKind::Text: case TPropertyKind::PasswordChar: case TPropertyKind::ClassId: break;
    // Objects have no text form here; they are obtained with Get and reported through ObjectLoaded
    // once filled.
    case TPropertyKind::Object: return false;
    // Reported as a success although nothing is stored, so the caller does not take the name for
    // an unknown one.
    case TPropertyKind::Ignored: return true;
    case TPropertyKind::OnClick: m_onClick = text; return true;
    }
    return m_control.Set(*property, setting);
}

bool TZelDesignLib::SetValue(std::string_view name, const Variant& value)
{
    // Strings take the text route whatever the property's kind, so a script may give a number or
    // flag as text.
    if (value.vt() == VT_BSTR) return SetText(name, Cp1251::FromUtf16(value.StringValue()));
    auto property = m_properties.Find(name);
    if (!property) return false;
    TDesignSetting setting;
    switch (PropertyKind(*property)) {
    case TPropertyKind::Alignment: {
        auto number = NumberOfValue(value);
        auto align = number ? AlignFromNumber(*number) : std::nullopt;
        if (!align) return false;
        setting.Number = int32_t(*align);
        break;
    }
    case TPropertyKind::Flag: {
        auto flag = FlagOfValue(value);
        // Unlike the text route, a script value may have no reading as a flag and is then refused.
        if (!flag) return false;
        setting.Flag = *flag;
        break;
    }
    case TPropertyKind::Integer: {
        auto number = *property == TDesignProperty::ItemIndex ? Low16OfValue(value) : NumberOfValue(value);
        if (!number) return false;
        setting.Number = *number;
        break;
    }
    case TPropertyKind::Ignored: return true;
    // Text, password character, class id and onClick accept strings only, which were handled
    // above.
    default: return false;
    }
    return m_control.Set(*property, setting);
}

void TZelDesignLib::ObjectLoaded(std::string_view name)
{
    if (auto property = m_properties.Find(name)) m_control.ObjectLoaded(*property);
}

}  // namespace kartolo
