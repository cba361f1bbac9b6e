#pragma once
// The dialog library calls the editors make: the identifier-and-name dialog
// of layers and levels, and message boxes in the editors' colours.  Texts are
// Windows-1251; literals are converted from the UTF-8 source by the caller.

#include <cstdint>
#include <string>

#include "dialogs/Tzeldialogs.h"

namespace kartolo {

// Red text on the button face.
inline constexpr int32_t EditorTextColor = 255;
inline constexpr int32_t EditorBackColor = int32_t(0xFF00000Fu);

inline constexpr const char* IconWarning = "ICONWARNING";
inline constexpr const char* IconQuestion = "ICONQUESTION";

// UTF-8 source text as the library wants it.
std::string Ansi(const char* utf8);

int EditorMsgBox(const TZelDialogs& dialogs, const char* captionUtf8, const char* textUtf8,
                 const char* button1Utf8, const char* button2Utf8, const char* icon);

struct TKeyAndName {
    std::string Key;
    std::string Name;
};

// The parameter dialog over a 512-byte block holding the identifier at 0 and
// the name at 256; both are read back whatever the dialog answers, since it
// has only an OK button.  Texts longer than a field are cut to 255 bytes.
int KeyAndNameDialog(const TZelDialogs& dialogs, const char* captionUtf8, TKeyAndName& texts);

// The parameter dialog of a new parameter: the type's item index (a type code
// minus 1) at 0 and the name at 4.  True when it answered 1.
bool NewParamDialog(const TZelDialogs& dialogs, int32_t& typeCode, std::string& name);

// Shows the name, id and type of a parameter; nothing is read back.
void ParamPropertiesDialog(const TZelDialogs& dialogs, const std::string& name, int32_t id, int32_t type);

// "Целое число" ... "Картинка" for the codes 1 to 5, empty otherwise (UTF-8).
const char* ParamTypeName(int32_t type);

}  // namespace kartolo
