#pragma once
// The message box and the input box: a caption, a text with an icon, at most
// two buttons, and for the input box a line for the answer.
//
// Widget names a test driver can look for: "Text", "Icon", "Answer",
// "Button1", "Button2".

#include <cstdint>

namespace kartolo {

struct MessageBoxRequest {
    const char* caption = nullptr;
    const char* text = nullptr;
    const char* button1 = nullptr;
    const char* button2 = nullptr;
    int32_t textColour = 0;
    int32_t backColour = 0;
    const char* icon = nullptr;
    bool withAnswer = false;
    // The proposed answer, replaced by the typed one when the first button is
    // pressed (ZelDialogsTextSize bytes).  May be null.
    char* answer = nullptr;
};

// The number of the button pressed.  Closing the box answers as its last
// button does: 2, or 1 when the second button has no text.
int32_t RunMessageBox(const MessageBoxRequest& request);

}  // namespace kartolo
