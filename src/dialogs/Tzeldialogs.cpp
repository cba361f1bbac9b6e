/*
 * Forwards dialog and settings calls to C exports of a shared library, giving plain result codes
 * and strings back. A call builds the list of candidate paths, holds a LoadedLibrary on its stack
 * while the export runs, and drops it on return, so no handle or function pointer outlives the
 * call. Replies arrive in a fixed-size TextBuffer and reach the caller's string only when the
 * result code allows it. Between calls the object keeps just its captions, colours and folder.
 */
#include "dialogs/Tzeldialogs.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "dialogs/ZelDialogsApi.h"

namespace kartolo {
namespace {

using TextBuffer = std::array<char, ZelDialogsTextSize>;

// The buffer starts all zero and at most 255 bytes are copied, so a terminator is left: a 300-byte
// text keeps its first 255 bytes and index 255 stays 0.
TextBuffer ToBuffer(const std::string& text)
{
    TextBuffer buffer{};
    text.copy(buffer.data(), buffer.size() - 1);
    return buffer;
}

std::string FromBuffer(TextBuffer& buffer)
{
    // Forces an end inside the array, even if the export filled all 256 bytes without a
    // terminator.
    buffer.back() = '\0';
    return buffer.data();
}

// One load of the library for one call.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const std::vector<std::string>& candidates)
    {
        // A file that exists but fails to load does not end the search; the next path is tried.
        for (const std::string& path : candidates) {
            // RTLD_NOW resolves every function at load, so a library with unmet dependencies fails
            // here and not in the middle of a dialog. RTLD_LOCAL keeps its symbols out of later
            // lookups by other libraries.
            m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (m_handle) break;
        }
    }
    ~LoadedLibrary()
    {
        if (m_handle) dlclose(m_handle);
    }
    // A copy would close the same handle twice.
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool Loaded() const { return m_handle != nullptr; }

    // The cast is unchecked: Fn must be the type ZelDialogsApi.h gives for that export. The handle
    // is tested first because glibc takes a null one as RTLD_DEFAULT and would search the whole
    // process.
    template <typename Fn>
    Fn Find(const char* name) const
    {
        return m_handle ? reinterpret_cast<Fn>(dlsym(m_handle, name)) : nullptr;
    }

private:
    void* m_handle = nullptr;
};

// Calls the export with the arguments, or gives -1 when either is missing.
template <typename Fn, typename... Args>
int CallExport(const std::vector<std::string>& candidates, const char* name, Args... args)
{
    // Must stay a named local: the library has to remain mapped until the call below has returned.
    LoadedLibrary library(candidates);
    Fn function = library.Find<Fn>(name);
    return function ? function(args...) : -1;
}

// Follows Linux's link to the running program. On failure the empty result becomes a relative
// path, which LibraryCandidates drops.
std::string ExecutableFolder()
{
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

}  // namespace

std::vector<std::string> TZelDialogs::LibraryCandidates() const
{
    std::vector<std::string> folders;
    // A folder set by hand replaces both usual places, with no fallback to them.
    if (!m_libraryFolder.empty()) {
        folders.push_back(m_libraryFolder);
    } else {
        // Only the executable's own folder and the library folder fixed at
        // build time.  A folder derived with ".." is not safe: a program
        // unpacked into a shared temporary folder would take "<tmp>/lib",
        // which any local user can make.
        folders.push_back(ExecutableFolder());
        folders.push_back(KARTOLO_INSTALL_LIBDIR);
    }
    std::vector<std::string> paths;
    for (const std::string& folder : folders) {
        // An empty folder joins to the bare file name and is dropped below. Duplicates are
        // compared as text, so an install folder equal to the executable's is tried once.
        std::filesystem::path path = std::filesystem::path(folder) / LibraryFileName;
        // A relative path would send the loader to the working directory.
        if (path.is_absolute() && std::find(paths.begin(), paths.end(), path.string()) == paths.end())
            paths.push_back(path.string());
    }
    return paths;
}

int TZelDialogs::MsgBox(const std::string& caption, const std::string& text, const std::string& icon) const
{
    return MsgBox(caption, text, m_button1, m_button2, m_textColor, m_fonColor, icon);
}

int TZelDialogs::MsgBox(const std::string& caption, const std::string& text, const std::string& button1,
                        const std::string& button2, int32_t textColor, int32_t fonColor,
                        const std::string& icon) const
{
    return CallExport<ZelDlgBox1Fn>(LibraryCandidates(), "_ZelDlgBox1", caption.c_str(), text.c_str(),
                                    button1.c_str(), button2.c_str(), textColor, fonColor, icon.c_str());
}

int TZelDialogs::InputBox(const std::string& caption, const std::string& text, const std::string& icon,
                          std::string& answer) const
{
    // The export works on this copy, so `answer` stays untouched on the second button or on -1. A
    // proposal over 255 bytes is offered cut, and confirming it stores the cut text.
    TextBuffer buffer = ToBuffer(answer);
    int result = CallExport<ZelDlgInBox1Fn>(LibraryCandidates(), "_ZelDlgInBox1", caption.c_str(),
                                            text.c_str(), m_button1.c_str(), m_button2.c_str(), m_textColor,
                                            m_fonColor, icon.c_str(), buffer.data());
    if (result == 1) answer = FromBuffer(buffer);
    return result;
}

int TZelDialogs::FreeDialog(const std::string& caption, const std::string& description, void* data, int width,
                            int height) const
{
    return CallExport<ParamDialogFn>(LibraryCandidates(), "_ParamDialog", caption.c_str(), description.c_str(),
                                     data, int32_t(width), int32_t(height));
}

int TZelDialogs::FreeDialog(const std::string& caption, const std::string& description, std::span<uint8_t> data,
                            int width, int height) const
{
    // The span holds bytes, so its element count is the block size the export expects.
    return CallExport<ParamDialogExFn>(LibraryCandidates(), "_ParamDialogEx", caption.c_str(),
                                       description.c_str(), static_cast<void*>(data.data()), data.size(),
                                       int32_t(width), int32_t(height));
}

std::string TZelDialogs::DllVersion() const
{
    // Loads by hand because CallExport gives -1 for a missing library and a missing export alike,
    // while here each has its own text.
    LoadedLibrary library(LibraryCandidates());
    if (!library.Loaded()) return "Library zeldialogs.dll inaccessible";
    auto info = library.Find<DllInfoFn>("_zeldialogsdllinfo");
    if (!info) return "Function zeldialogsdllinfo not found";
    // The export's result is not looked at; if it writes nothing, the zeroed buffer yields an
    // empty text.
    TextBuffer buffer{};
    info(buffer.data());
    return FromBuffer(buffer);
}

int TZelDialogs::SetSettingParamValue(const std::string& section, const std::string& name,
                                      const std::string& value) const
{
    return CallExport<SetSettingParamValueFn>(LibraryCandidates(), "_SetSettingParamValue", section.c_str(),
                                              name.c_str(), value.c_str());
}

int TZelDialogs::GetSettingParamValue(const std::string& section, const std::string& name,
                                      std::string& value) const
{
    TextBuffer buffer{};
    int result = CallExport<GetSettingParamValueFn>(LibraryCandidates(), "_GetSettingParamValue",
                                                    section.c_str(), name.c_str(), buffer.data());
    // Zero counts as success here, unlike InputBox, which accepts only 1. A negative result,
    // including the -1 for a missing library, leaves the caller's value as its default.
    if (result >= 0) value = FromBuffer(buffer);
    return result;
}

}  // namespace kartolo
