#pragma once
// TZelDialogs: the message boxes and described dialogs of libzeldialogs.so.
// Each call loads the library, looks its export up, calls it and unloads it,
// so a missing or replaced library costs only that one message.  The library
// is taken by absolute path only: from the executable's folder, then from the
// library folder the build was configured to install it in; never through
// the loader's search, the working directory or a folder found with "..".  Without the library or the export a call returns -1.
//
// Texts are Windows-1251, as the model keeps them; colours are 0x00BBGGRR or
// a system colour (0x8000000F is the button face).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kartolo {

class TZelDialogs {
public:
    static constexpr const char* LibraryFileName = "libzeldialogs.so";

    const std::string& get_Button1() const { return m_button1; }
    void set_Button1(std::string text) { m_button1 = std::move(text); }
    const std::string& get_Button2() const { return m_button2; }
    void set_Button2(std::string text) { m_button2 = std::move(text); }
    int32_t get_TextColor() const { return m_textColor; }
    void set_TextColor(int32_t colour) { m_textColor = colour; }
    int32_t get_FonColor() const { return m_fonColor; }
    void set_FonColor(int32_t colour) { m_fonColor = colour; }

    // With this wrapper's buttons and colours: the button pressed, 1 or 2.
    int MsgBox(const std::string& caption, const std::string& text, const std::string& icon) const;
    // With buttons and colours of the call's own.
    int MsgBox(const std::string& caption, const std::string& text, const std::string& button1,
               const std::string& button2, int32_t textColor, int32_t fonColor,
               const std::string& icon) const;
    // `answer` is proposed and, on the first button, replaced by the typed
    // text (at most 255 bytes).
    int InputBox(const std::string& caption, const std::string& text, const std::string& icon,
                 std::string& answer) const;
    // The described dialog over the caller's data block: the id of the
    // closing button (1 confirms).  The sized form keeps every element of the
    // description inside the block; prefer it whenever the size is known.
    int FreeDialog(const std::string& caption, const std::string& description, void* data, int width,
                   int height) const;
    int FreeDialog(const std::string& caption, const std::string& description, std::span<uint8_t> data,
                   int width, int height) const;
    // The library's version text, or why there is none.
    std::string DllVersion() const;

    int SetSettingParamValue(const std::string& section, const std::string& name,
                             const std::string& value) const;
    int GetSettingParamValue(const std::string& section, const std::string& name, std::string& value) const;

    // Looks for the library only in `folder` (an absolute path); empty text
    // restores the usual search.  Tests use it to supply a library or none.
    void SetLibraryFolder(std::string folder) { m_libraryFolder = std::move(folder); }
    // The absolute paths tried, in order.
    std::vector<std::string> LibraryCandidates() const;

private:
    std::string m_button1 = "Ok";
    std::string m_button2 = "Cancel";
    int32_t m_textColor = 0;
    int32_t m_fonColor = static_cast<int32_t>(0x8000000Fu);
    std::string m_libraryFolder;
};

}  // namespace kartolo
