#pragma once
// The proxy password inside the settings record's 256-byte field, sealed
// with a key that only this user can read, so the record file never holds
// the password in the clear (docs/settings-record.md gives the layout).
//
// A sealed field: the marker "KZP1", a 24-byte random nonce, then the
// secret box (16-byte tag and the password padded with zeros to 212 bytes)
// of the password under the user's key.  A field without the marker is the
// plain text an older record kept, shown as it is; a sealed field that does
// not open (another user's key, damage) gives no password at all.
//
// Every buffer that held the password in the clear is wiped before it is
// freed; nothing here logs or prints.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kartolo {

using TPasswordField = std::array<uint8_t, 256>;
using TPasswordKey = std::array<uint8_t, 32>;

class ProxyPassword {
public:
    static constexpr char Marker[4] = {'K', 'Z', 'P', '1'};
    static constexpr size_t NonceSize = 24;
    static constexpr size_t TagSize = 16;
    // The longest password a field can seal.
    static constexpr size_t MaxLength = 256 - sizeof(Marker) - NonceSize - TagSize;

    // Empty when the password is longer than MaxLength, holds a NUL, or the
    // random source fails.
    static std::optional<TPasswordField> Seal(std::string_view password, const TPasswordKey& key);
    // The password of a sealed field, the text of a plain one, or empty text
    // for a field that does not open or holds no text.
    static std::string Open(const TPasswordField& field, const TPasswordKey& key);
    static bool IsSealed(const TPasswordField& field);

    // The user's key file: $XDG_CONFIG_HOME/kartolo/proxy.key, else
    // ~/.config/kartolo/proxy.key; empty without either.
    static std::string KeyPath();
    // Reads the key, making it on first use: 32 random bytes written to a
    // file of mode 0600 that appears whole or not at all.  Two programs
    // making it at once agree on the first one's key.  Empty when the file
    // cannot be read or made, or is not exactly a key.
    static std::optional<TPasswordKey> LoadOrCreateKey(const std::string& path);
};

// Wipe a password's or a key's bytes before they go.
void WipeText(std::string& text);
void WipeKey(TPasswordKey& key);

}  // namespace kartolo
