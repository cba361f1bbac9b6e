#include "viewer/core/ProxyPassword.h"

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kartolo {
namespace {

constexpr size_t BoxOffset = sizeof(ProxyPassword::Marker) + ProxyPassword::NonceSize;
constexpr size_t BoxSize = ProxyPassword::TagSize + ProxyPassword::MaxLength;
static_assert(BoxOffset + BoxSize == sizeof(TPasswordField));

bool SodiumReady() { return sodium_init() >= 0; }

std::string TextUpToNul(const uint8_t* bytes, size_t size)
{
    size_t n = 0;
    while (n < size && bytes[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(bytes), n);
}

std::optional<TPasswordKey> ReadKey(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    TPasswordKey key{};
    uint8_t extra = 0;
    const ssize_t got = ::read(fd, key.data(), key.size());
    const ssize_t more = ::read(fd, &extra, 1);
    ::close(fd);
    if (got != ssize_t(key.size()) || more != 0) {
        sodium_memzero(key.data(), key.size());
        return std::nullopt;
    }
    return key;
}

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool MakeFolder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return true;
    std::string folder = path.substr(0, slash);
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

void WipeText(std::string& text)
{
    if (!text.empty()) sodium_memzero(text.data(), text.size());
    text.clear();
}

void WipeKey(TPasswordKey& key) { sodium_memzero(key.data(), key.size()); }

bool ProxyPassword::IsSealed(const TPasswordField& field)
{
    return std::memcmp(field.data(), Marker, sizeof(Marker)) == 0;
}

std::optional<TPasswordField> ProxyPassword::Seal(std::string_view password, const TPasswordKey& key)
{
    if (password.size() > MaxLength || password.find('\0') != std::string_view::npos || !SodiumReady())
        return std::nullopt;
    std::array<uint8_t, MaxLength> plain{};
    std::memcpy(plain.data(), password.data(), password.size());
    TPasswordField field{};
    std::memcpy(field.data(), Marker, sizeof(Marker));
    uint8_t* nonce = field.data() + sizeof(Marker);
    randombytes_buf(nonce, NonceSize);
    const int sealed = crypto_secretbox_easy(field.data() + BoxOffset, plain.data(), plain.size(), nonce, key.data());
    sodium_memzero(plain.data(), plain.size());
    if (sealed != 0) return std::nullopt;
    return field;
}

std::string ProxyPassword::Open(const TPasswordField& field, const TPasswordKey& key)
{
    if (!IsSealed(field)) {
        std::string text = TextUpToNul(field.data(), field.size());
        // Bytes that are no text (a sealed value of some other kind) are not
        // shown as if they were a password.
        for (unsigned char c : text)
            if (c < 0x20) {
                WipeText(text);
                return {};
            }
        return text;
    }
    if (!SodiumReady()) return {};
    std::array<uint8_t, MaxLength> plain{};
    const uint8_t* nonce = field.data() + sizeof(Marker);
    if (crypto_secretbox_open_easy(plain.data(), field.data() + BoxOffset, BoxSize, nonce, key.data()) != 0)
        return {};
    std::string password = TextUpToNul(plain.data(), plain.size());
    sodium_memzero(plain.data(), plain.size());
    return password;
}

std::string ProxyPassword::KeyPath()
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return std::string(config) + "/kartolo/proxy.key";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.config/kartolo/proxy.key";
    return {};
}

// Not the shared safe write: that one replaces an existing file, and a key
// replaced under a running viewer would orphan every password it sealed.
// Linking a finished temporary file publishes the key whole, never over
// another one, and with the temporary file's mode 0600.
std::optional<TPasswordKey> ProxyPassword::LoadOrCreateKey(const std::string& path)
{
    if (path.empty() || !SodiumReady()) return std::nullopt;
    if (auto key = ReadKey(path)) return key;
    // A file that is there but is no key is kept for the user to look at.
    struct stat there {};
    if (::lstat(path.c_str(), &there) == 0 || errno != ENOENT || !MakeFolder(path)) return std::nullopt;

    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return std::nullopt;
    TPasswordKey key{};
    randombytes_buf(key.data(), key.size());
    const bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, key.data(), key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = written && ::link(temp.c_str(), path.c_str()) == 0;
    ::unlink(temp.c_str());
    sodium_memzero(key.data(), key.size());
    if (!written) return std::nullopt;
    // Made here or by a program that came first: either way the file's key.
    (void)linked;
    return ReadKey(path);
}

}  // namespace kartolo
