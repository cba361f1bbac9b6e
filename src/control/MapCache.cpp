/*
 * Turns a map URL into a path inside the cache folder and decides whether bytes or a file begin
 * like a readable map. FileFor joins the two halves of the path, the lowered last segment and the
 * folder, and gives none if either fails. HeaderProblem is the single test of a header: HoldsMap
 * applies it to a file on disk and the downloader to the bytes that arrive.
 */
#include "control/MapCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/Cp1251.h"
#include "model/MapDocument.h"

namespace kartolo {
namespace {

std::string CacheRoot()
{
    // A variable that is set but empty counts as unset, and a relative XDG_CACHE_HOME is passed
    // over in favour of HOME.
    if (const char* appData = std::getenv("APPDATA"); appData && *appData) return appData;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache";
    return {};
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithLowered(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    return Cp1251::ToLower(text.substr(0, prefix.size())) == prefix;
}

std::string LowerAsciiOnly(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Lowered as the code page lowers, keeping UTF-8: the file system's names are UTF-8.
std::string LowerUtf8(std::string_view utf8)
{
    std::string cp1251 = Cp1251::FromUtf8(utf8);
    // A round trip that changes the text means the code page lacks some character; lowering
    // through it would damage the name, so only A to Z are lowered.
    if (Cp1251::ToUtf8(cp1251) != utf8) return LowerAsciiOnly(utf8);
    return Cp1251::ToUtf8(Cp1251::ToLower(cp1251));
}

// The caller makes sure that four bytes exist from `at`. The cast to uint8_t stops a byte of 0x80
// or more from being sign-extended over the higher ones; bytes 01 02 00 00 give 513.
uint32_t LittleEndian32(std::string_view bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

}  // namespace

bool TMapCache::IsUrl(std::string_view fileName)
{
    return StartsWithLowered(fileName, "http:") || StartsWithLowered(fileName, "https:");
}

std::string TMapCache::Folder()
{
    std::string root = CacheRoot();
    if (root.empty()) return {};
    std::filesystem::path folder = std::filesystem::path(root) / "ZelCityMap" / "Data";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The folder itself is asked, because create_directories also returns false when the folder
    // already exists.
    if (!std::filesystem::is_directory(folder, error)) return {};
    return folder.string() + "/";
}

std::optional<std::string> TMapCache::FileNameFor(std::string_view url)
{
    // The original turned every "/" into "\" and took what follows the last
    // "\"; both separators end a segment here, so no name can climb out of
    // the cache folder.
    std::string lowered = LowerUtf8(url);
    size_t cut = lowered.find_last_of("/\\");
    std::string name = cut == std::string::npos ? lowered : lowered.substr(cut + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    return name;
}

std::optional<std::string> TMapCache::FileFor(std::string_view url)
{
    auto name = FileNameFor(url);
    if (!name) return std::nullopt;
    std::string folder = Folder();
    if (folder.empty()) return std::nullopt;
    return folder + *name;
}

std::string TMapCache::HeaderProblem(std::string_view head)
{
    if (head.empty()) return "the server sent no map (an empty answer)";
    // The size is tested first, so the magic is read only when all its bytes are there.
    if (head.size() < HeaderSize || LittleEndian32(head, 0) != MapFile::Magic) {
        const bool page = head.front() == '<' || head.rfind("\xEF\xBB\xBF<", 0) == 0;
        return page ? "the server sent a web page, not a map" : "the server sent something that is not a map";
    }
    const int32_t version = int32_t(LittleEndian32(head, 4));
    if (version < MapFile::MinVersion || version > MapFile::MaxVersion)
        return "the server sent a map of unsupported version " + std::to_string(version);
    return {};
}

bool TMapCache::HoldsMap(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // O_NONBLOCK keeps the open from waiting if the path has become a FIFO since the stat.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    char head[HeaderSize];
    ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    return got > 0 && HeaderProblem(std::string_view(head, size_t(got))).empty();
}

}  // namespace kartolo
