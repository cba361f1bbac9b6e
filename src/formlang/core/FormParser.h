#pragma once
// The form description parser.  It reads the description and asks a
// control factory for each control in text order, children right after
// their parent's properties, and hands each property to the new control's
// store.  The widget factory (formlang/FormBuilder.h) makes real controls;
// tests and the fuzzer make plain records, so the grammar and its messages
// hold without a window.
//
// The result is the message of the first problem in Windows-1251, or the
// empty text on success.  Controls made before a problem stay.

#include <string>
#include <string_view>

#include "formlang/core/FormClasses.h"
#include "formlang/core/FormPropertyStore.h"

namespace kartolo {

class IFormControlFactory {
public:
    virtual ~IFormControlFactory() = default;
    // A control of `cls` owned by and placed on `parent` (none: the form
    // itself), with the form's design-marks flag and click handler.  Its
    // store is also its handle when it becomes a parent.
    virtual IFormPropertyStore& CreateControl(TZDClass cls, IFormPropertyStore* parent) = 0;
};

// `text` in Windows-1251.
std::string ParseFormDescription(std::string_view text, IFormControlFactory& factory);

}  // namespace kartolo
