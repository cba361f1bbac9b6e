/*
 * Reads and writes typed settings at fixed offsets in one byte array, and moves that array to and
 * from disk. The integer and float accessors share Int and SetInt, which fix the byte order, and
 * the texts share Text and SetText, which keep to their field. FilePath chooses where the record
 * lives, Read fills it or falls back to Defaults, and Save writes all of it.
 */
#include "viewer/core/ViewerSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/FileIO.h"

namespace kartolo {

ViewerSettings ViewerSettings::Defaults()
{
    ViewerSettings s;
    s.SetUseDirectDraw(true);
    s.SetMapSymbolFile("default.mrk");
    return s;
}

ViewerSettings ViewerSettings::FromBytes(const std::vector<uint8_t>& bytes)
{
    ViewerSettings s;
    // The smaller size bounds the copy both ways: a short file leaves zeros behind it, and the
    // excess of a long one is ignored.
    std::copy_n(bytes.begin(), std::min(bytes.size(), RecordSize), s.m_bytes.begin());
    return s;
}

int32_t ViewerSettings::Int(size_t at) const
{
    uint32_t raw = 0;
    // Lowest byte first: 02 01 00 00 gives 0x0102, which is 258. The unsigned cast keeps the shift
    // by 24 defined for bytes of 0x80 and above.
    for (size_t i = 0; i < 4; ++i) raw |= uint32_t(m_bytes[at + i]) << (8 * i);
    return int32_t(raw);
}

void ViewerSettings::SetInt(size_t at, int32_t value)
{
    for (size_t i = 0; i < 4; ++i) m_bytes[at + i] = uint8_t(uint32_t(value) >> (8 * i));
}

float ViewerSettings::Float(size_t at) const
{
    int32_t raw = Int(at);
    float value;
    // Copies the bit pattern, not the number; a cast would convert the integer's value.
    std::memcpy(&value, &raw, 4);
    return value;
}

void ViewerSettings::SetFloat(size_t at, float value)
{
    int32_t raw;
    std::memcpy(&raw, &value, 4);
    SetInt(at, raw);
}

std::string ViewerSettings::Text(size_t at, size_t size) const
{
    const char* begin = reinterpret_cast<const char*>(m_bytes.data() + at);
    // strnlen stops at the field's end, so a field without a NUL does not run into the next one.
    return std::string(begin, strnlen(begin, size));
}

void ViewerSettings::SetText(size_t at, size_t size, std::string_view text)
{
    // Zeroed first, so a shorter text leaves no tail of the previous one in the record.
    std::fill_n(m_bytes.begin() + long(at), size, 0);
    std::copy_n(text.begin(), std::min(text.size(), size - 1), m_bytes.begin() + long(at));
}

void ViewerSettings::SetProxyPort(uint16_t port)
{
    // Low byte first: 8080 (0x1F90) is stored as 0x90, then 0x1F.
    m_bytes[1826] = uint8_t(port);
    m_bytes[1827] = uint8_t(port >> 8);
}

std::array<uint8_t, 256> ViewerSettings::ProxyPasswordField() const
{
    std::array<uint8_t, 256> field;
    // The field starts where the user name ends (1828 + 256 = 2084) and stops at 2340, the flag
    // for keeping the password.
    std::copy_n(m_bytes.begin() + 2084, 256, field.begin());
    return field;
}

void ViewerSettings::SetProxyPasswordField(const std::array<uint8_t, 256>& field)
{
    std::copy(field.begin(), field.end(), m_bytes.begin() + 2084);
}

std::string ViewerSettings::FilePath(const std::string& executableFolder)
{
    if (!executableFolder.empty() && ::access(executableFolder.c_str(), W_OK) == 0)
        return executableFolder + "/" + FileName;
    std::string config;
    // Only an absolute XDG_CONFIG_HOME counts; a relative or empty one falls through to HOME, and
    // without that to /tmp.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) config = std::string(home) + "/.config";
    else config = "/tmp";
    std::string folder = config + "/kartolo";
    ::mkdir(config.c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    return folder + "/" + FileName;
}

ViewerSettingsLoad ViewerSettings::Read(const std::string& path)
{
    FileReadResult read = ReadFileLimited(path, MaxFileSize);
    if (read) return {FromBytes(read.Bytes), {}};
    // A missing file is a normal first run and reports no problem; other failures carry their
    // reason.
    return {Defaults(), read.Missing ? std::string() : read.Error};
}

ViewerSettings ViewerSettings::Load(const std::string& path) { return Read(path).Settings; }

FileWriteResult ViewerSettings::Save(const std::string& path) const
{
    FileWriteOptions privateFile;
    privateFile.Mode = 0600;
    return WriteFileAtomically(path, std::vector<uint8_t>(m_bytes.begin(), m_bytes.end()), privateFile);
}

}  // namespace kartolo
