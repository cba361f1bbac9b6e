#pragma once
// Shows the About box through the dialog library.

namespace kartolo {

class TZelDialogs;

// The dialog's result: the closing button's id, -1 without the library.
int ShowAboutBox(const TZelDialogs& dialogs);

}  // namespace kartolo
