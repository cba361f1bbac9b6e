#pragma once
// Where the core shows its few user messages ("Ошибка открытия файла" and the
// like).  The viewer installs a message box; tests install a capturing port;
// without either, messages go to stderr.

#include <string_view>

namespace kartolo {

class IMessagePort {
public:
    virtual ~IMessagePort() = default;
    // A plain message box with an OK button; the text is UTF-8.
    virtual void ShowMessage(std::string_view utf8Text) = 0;
};

// The installed port (never null).
IMessagePort& Messages();
// Installs a port; nullptr restores the stderr default.  The caller keeps
// ownership and must uninstall before the port is destroyed.
void SetMessagePort(IMessagePort* port);

inline void ShowMessage(std::string_view utf8Text) { Messages().ShowMessage(utf8Text); }

}  // namespace kartolo
