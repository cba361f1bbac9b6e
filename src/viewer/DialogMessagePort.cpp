#include "viewer/DialogMessagePort.h"

#include <cstdio>
#include <string>

#include "base/Cp1251.h"
#include "dialogs/Tzeldialogs.h"

namespace kartolo {

void TDialogMessagePort::ShowMessage(std::string_view utf8Text)
{
    // A plain message has one button and no icon, as the platform's own.
    m_lastResult = m_dialogs.MsgBox("Kartolo", Cp1251::FromUtf8(utf8Text), m_dialogs.get_Button1(), "",
                                    m_dialogs.get_TextColor(), m_dialogs.get_FonColor(), "");
    if (m_lastResult == -1) std::fprintf(stderr, "kartolo: %.*s\n", int(utf8Text.size()), utf8Text.data());
}

}  // namespace kartolo
