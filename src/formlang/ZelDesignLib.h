#pragma once
// The property store of one form control: its property list, reading and
// setting by name from text and from script values (converted by each
// property's kind), and its onClick text.  Owned by the control.

#include <string>

#include "formlang/core/FormPropertyStore.h"

namespace kartolo {

class TZDControl;

class TZelDesignLib final : public IFormPropertyStore {
public:
    explicit TZelDesignLib(TZDControl& control);

    TZDControl& Control() const { return m_control; }
    const std::string& OnClick() const { return m_onClick; }

    const TDesignPropertyList& Properties() const override { return m_properties; }
    TDesignValue Get(std::string_view name) override;
    bool SetText(std::string_view name, std::string_view text) override;
    bool SetValue(std::string_view name, const Variant& value) override;
    void ObjectLoaded(std::string_view name) override;

private:
    TZDControl& m_control;
    TDesignPropertyList m_properties;
    std::string m_onClick;
};

}  // namespace kartolo
