#pragma once
// Where the core shows its few user messages ("Ошибка открытия файла" and the
// like).  The viewer installs a message box; tests install a capturing port;
// without either, messages go to stderr.

#include <string>
#include <string_view>

namespace kartolo {

class IMessagePort {
public:
    virtual ~IMessagePort() = default;
    // A plain message box with an OK button; the text is UTF-8.
    virtual void ShowMessage(std::string_view utf8Text) = 0;
    // A message and what lay behind it (curl's text, an HTTP status): a
    // port that can shows the reason as a second line under the text; the
    // text itself stays exactly as given.
    virtual void ShowMessageWithReason(std::string_view utf8Text, std::string_view utf8Reason)
    {
        if (utf8Reason.empty()) return ShowMessage(utf8Text);
        std::string both(utf8Text);
        both += '\n';
        both += utf8Reason;
        ShowMessage(both);
    }
};

// The installed port (never null).
IMessagePort& Messages();
// Installs a port; nullptr restores the stderr default.  The caller keeps
// ownership and must uninstall before the port is destroyed.
void SetMessagePort(IMessagePort* port);

inline void ShowMessage(std::string_view utf8Text) { Messages().ShowMessage(utf8Text); }

// What a field that must hold a whole number says of the text typed into it.
inline std::string NotAnIntegerText(std::string_view utf8Typed)
{
    return "«" + std::string(utf8Typed) + "» не является целым числом";
}
inline void ShowMessage(std::string_view utf8Text, std::string_view utf8Reason)
{
    Messages().ShowMessageWithReason(utf8Text, utf8Reason);
}

}  // namespace kartolo
