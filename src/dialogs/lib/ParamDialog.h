#pragma once
// The described parameter dialog: widgets made from a description, filled
// from the caller's data block and written back when an OKBUTTON closes it.
//
// Widget names a test driver can look for: "OKBUTTON_<id>",
// "CANCELBUTTON_<id>", "EDIT_<offset>", "NUMBOX_<offset>",
// "COMBOBOX_<offset>", "IMAGE_<offset>", and "LABEL_<n>", "LABELEX_<n>",
// "GROUPBOX_<n>" numbered from 0 in the order of the description.

#include <cstdint>

namespace kartolo {

class TDialogDataBlock;

// The id of the button that closed the dialog; 0 when it was closed without
// one (Escape, the close box); −1 when no dialog can be shown.
int32_t RunParamDialog(const char* caption, const char* description, TDialogDataBlock& block,
                       int32_t width, int32_t height);

}  // namespace kartolo
