#pragma once
// What the parser and the script wrapper of a control need of its property
// store: the property list, reading by name, and setting from text or from
// a script value.  TZelDesignLib implements it over a widget; the parser's
// tests implement it over plain records.

#include <string>
#include <string_view>

#include "base/Automation.h"
#include "formlang/core/DesignValue.h"
#include "formlang/core/FormClasses.h"

namespace kartolo {

class IFormPropertyStore {
public:
    virtual ~IFormPropertyStore() = default;

    virtual const TDesignPropertyList& Properties() const = 0;
    // Empty for a name the store does not have.
    virtual TDesignValue Get(std::string_view name) = 0;
    // `text` in Windows-1251.  False when the control refused the setting or
    // the name is unknown; nothing else happens then.
    virtual bool SetText(std::string_view name, std::string_view text) = 0;
    // A string goes the way of text; other values as numbers or flags.
    virtual bool SetValue(std::string_view name, const Variant& value) = 0;
    // The parser filled one of the control's objects (font, list, bitmap) in
    // place; the control shows it anew.
    virtual void ObjectLoaded(std::string_view name) { (void)name; }
};

}  // namespace kartolo
