#pragma once
// The viewer's message port: the core's messages (a map that cannot be
// opened and the like) as message boxes of the dialog library, with one
// button.  Without the library a message is only written to stderr.

#include <string_view>

#include "base/MessagePort.h"

namespace kartolo {

class TZelDialogs;

class TDialogMessagePort final : public IMessagePort {
public:
    explicit TDialogMessagePort(const TZelDialogs& dialogs) : m_dialogs(dialogs) {}

    void ShowMessage(std::string_view utf8Text) override;
    // The message box's result for the last message: 1, or -1 without the library.
    int LastResult() const { return m_lastResult; }

private:
    const TZelDialogs& m_dialogs;
    int m_lastResult = 0;
};

}  // namespace kartolo
