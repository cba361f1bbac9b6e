#pragma once
// The viewer's settings record: 2344 bytes, little-endian, stored byte for
// byte as the whole content of "Kartolo.ini".  Fields are read from and
// written to the raw record, so bytes the viewer does not interpret (the
// reserved ones included) survive a round trip unchanged.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileIO.h"

namespace kartolo {

struct ViewerSettingsLoad;

class ViewerSettings {
public:
    static constexpr size_t RecordSize = 2344;
    static constexpr const char* FileName = "Kartolo.ini";
    // Far more than any record; a file beyond it is not ours, whatever it is.
    static constexpr uint64_t MaxFileSize = 1 << 20;

    enum ScalingMode : int32_t { BlackOnWhite = 1, WhiteOnBlack = 2, ColorOnColor = 3, HalfTone = 4 };

    // A zeroed record.
    ViewerSettings() = default;
    // The record used when no settings file exists.
    static ViewerSettings Defaults();
    // As many bytes as `bytes` holds, up to the record size; the rest stay zero.
    static ViewerSettings FromBytes(const std::vector<uint8_t>& bytes);
    const std::array<uint8_t, RecordSize>& Bytes() const { return m_bytes; }

    bool UseDirectDraw() const { return Int(8) != 0; }
    void SetUseDirectDraw(bool on) { SetInt(8, on ? 1 : 0); }
    // 0 (never chosen) is shown and saved as colour-on-colour.
    int32_t ScalingMode() const { return Int(12); }
    void SetScalingMode(int32_t mode) { SetInt(12, mode); }
    // 0 rectangular (metre grid labels), 1 angular (degree labels).
    int32_t GridCoordMode() const { return Int(16); }
    void SetGridCoordMode(int32_t mode) { SetInt(16, mode); }
    // 0 rectangular (map units), 1 angular (degrees).
    int32_t CursorCoordMode() const { return Int(20); }
    void SetCursorCoordMode(int32_t mode) { SetInt(20, mode); }

    std::string MapSymbolFile() const { return Text(24, 256); }
    void SetMapSymbolFile(std::string_view name) { SetText(24, 256, name); }
    std::string NetworkSymbolFile() const { return Text(280, 256); }
    void SetNetworkSymbolFile(std::string_view name) { SetText(280, 256, name); }
    std::string TileCacheFolder() const { return Text(536, 1024); }
    void SetTileCacheFolder(std::string_view folder) { SetText(536, 1024, folder); }
    float LongitudeCoefficient() const { return Float(1560); }
    void SetLongitudeCoefficient(float value) { SetFloat(1560, value); }
    float LatitudeCoefficient() const { return Float(1564); }
    void SetLatitudeCoefficient(float value) { SetFloat(1564, value); }
    bool DownloadMissingTiles() const { return m_bytes[1568] != 0; }
    void SetDownloadMissingTiles(bool on) { m_bytes[1568] = on ? 1 : 0; }
    std::string ProxyAddress() const { return Text(1569, 257); }
    void SetProxyAddress(std::string_view address) { SetText(1569, 257, address); }
    uint16_t ProxyPort() const { return uint16_t(m_bytes[1826] | m_bytes[1827] << 8); }
    void SetProxyPort(uint16_t port);
    std::string ProxyUser() const { return Text(1828, 256); }
    void SetProxyUser(std::string_view user) { SetText(1828, 256, user); }
    // The stored password field, as stored; what it holds is the settings
    // dialog's business.
    std::array<uint8_t, 256> ProxyPasswordField() const;
    void SetProxyPasswordField(const std::array<uint8_t, 256>& field);
    bool KeepProxyPassword() const { return m_bytes[2340] != 0; }
    void SetKeepProxyPassword(bool on) { m_bytes[2340] = on ? 1 : 0; }

    // Beside the executable when that folder is writable, else in the user's
    // configuration folder ($XDG_CONFIG_HOME or ~/.config, then "kartolo").
    static std::string FilePath(const std::string& executableFolder);
    // The defaults when there is no file; when there is one that cannot be
    // read (a folder, a FIFO, too large, unreadable) the defaults together
    // with the reason, so the caller can say so and keep the file.
    static ViewerSettingsLoad Read(const std::string& path);
    // Read(path), reason dropped.
    static ViewerSettings Load(const std::string& path);
    // Replaced whole, mode 0600 (the record holds the proxy password); on
    // failure nothing changed and the result says why.
    FileWriteResult Save(const std::string& path) const;

private:
    int32_t Int(size_t at) const;
    void SetInt(size_t at, int32_t value);
    float Float(size_t at) const;
    void SetFloat(size_t at, float value);
    // Text up to the first NUL within the field.
    std::string Text(size_t at, size_t size) const;
    // Truncated to size - 1 bytes so the NUL always fits; the rest is zeroed.
    void SetText(size_t at, size_t size, std::string_view text);

    std::array<uint8_t, RecordSize> m_bytes{};
};

struct ViewerSettingsLoad {
    ViewerSettings Settings;
    // Empty when the record was read or no file was there.
    std::string Problem;
};

}  // namespace kartolo
