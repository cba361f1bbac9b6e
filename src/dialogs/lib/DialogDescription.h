#pragma once
// The description language of the parameter dialog:
//   { NAME(arg, arg, ..., free text) NAME(...) { nested elements } ... }
// Texts stay Windows-1251 bytes; the widgets convert them.  Parsing never
// fails as a whole: an element that cannot be understood is left out, noted
// as a problem, and the elements around it are kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kartolo {

enum class DialogElementKind {
    OkButton,      // OKBUTTON(id, x, y, w, h, 0, caption)
    CancelButton,  // CANCELBUTTON(id, x, y, w, h, 0, caption)
    Label,         // LABEL(x, y, w, h, colour, text)
    LabelEx,       // LABELEX(x, y, w, h, font name, colour, size, style, text)
    Edit,          // EDIT(offset, x, y, w, 0, 0, 0)
    NumBox,        // NUMBOX(offset, x, y, w, 0, 0, 0, min, max)
    ComboBox,      // COMBOBOX(offset, x, y, w, 0, 0, 0, item, item, ...)
    GroupBox,      // GROUPBOX(x, y, w, h, 0, 0, caption) { elements }
    Image,         // IMAGE(offset, x, y, w, h, 0)
};

struct DialogElement {
    DialogElementKind kind = DialogElementKind::Label;
    // The button id for buttons, the data block offset for the data elements.
    int32_t id = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;  // pixels; 0 = automatic
    int32_t colour = 0;
    std::string fontName;
    int32_t fontSize = 0;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    std::string text;  // caption or label text, verbatim
    int32_t minimum = 0, maximum = 0;  // both 0: no limits
    std::vector<std::string> items;
    std::vector<DialogElement> children;  // group boxes only

    int32_t Offset() const { return id; }
    bool HasLimits() const { return minimum != 0 || maximum != 0; }
};

struct DialogProblem {
    size_t position = 0;  // byte offset in the description
    std::string message;
};

struct DialogDescription {
    std::vector<DialogElement> elements;
    std::vector<DialogProblem> problems;
};

// Group boxes nest at most this deep; deeper blocks are skipped.
inline constexpr int DialogMaxNesting = 16;

DialogDescription ParseDialogDescription(std::string_view description);
// The element's name in descriptions: "OKBUTTON", "LABEL", ...
std::string_view DialogElementName(DialogElementKind kind);

}  // namespace kartolo
