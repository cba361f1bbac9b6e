/*
 * Turns hex text into bytes and bytes into a font, an item list or a bitmap. DecodeHex comes
 * first, and its result is what the other functions take. The font record is checked whole before
 * the font is changed, whereas a list is cleared at once because any bytes make a valid list.
 */
#include "formlang/core/EncodedValues.h"

#include <optional>
#include <string>

#include "script/BmpCodec.h"
#include "script/ScriptFont.h"
#include "script/ScriptStrings.h"

namespace kartolo {
namespace {

uint8_t HexDigit(char c)
{
    if (c >= '0' && c <= '9') return uint8_t(c - '0');
    if (c >= 'A' && c <= 'F') return uint8_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return uint8_t(c - 'a' + 10);
    return 0;
}

// A little-endian 32-bit integer at `at`, when four bytes remain there.
std::optional<int32_t> Int32At(std::span<const uint8_t> bytes, size_t at)
{
    // Subtracting after the first test cannot wrap, as at + 4 could for a huge offset.
    if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
    // Widening before the shift keeps a top byte of 0x80 or more from overflowing a signed int.
    uint32_t value = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                     uint32_t(bytes[at + 3]) << 24;
    return int32_t(value);
}

}  // namespace

std::vector<uint8_t> DecodeHex(std::string_view text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    // "4F6" gives the single byte 0x4F.
    for (size_t i = 0; i + 1 < text.size(); i += 2) bytes.push_back(uint8_t(HexDigit(text[i]) << 4 | HexDigit(text[i + 1])));
    return bytes;
}

bool DecodeFont(std::span<const uint8_t> bytes, IScriptFont& font)
{
    auto nameLength = Int32At(bytes, 0);
    // The length was read, so at least 4 bytes exist and the subtraction cannot wrap.
    if (!nameLength || *nameLength < 0 || size_t(*nameLength) > bytes.size() - 4) return false;
    const size_t afterName = 4 + size_t(*nameLength);
    // With a 5-byte name the colour is at 9, the size at 13 and the style at 17, so the record
    // takes 21 bytes; further bytes are ignored.
    auto color = Int32At(bytes, afterName);
    auto size = Int32At(bytes, afterName + 4);
    auto style = Int32At(bytes, afterName + 8);
    if (!color || !size || !style) return false;
    font.SetName(std::string(reinterpret_cast<const char*>(bytes.data()) + 4, size_t(*nameLength)));
    font.SetColor(*color);
    font.SetSize(*size);
    font.SetStyle(font.Style() | (*style & FontStyle::All));
    return true;
}

void LoadItems(std::span<const uint8_t> bytes, IScriptStrings& list)
{
    list.Clear();
    std::string line;
    size_t at = 0;
    for (; at < bytes.size() && bytes[at] != 0; ++at) {
        const uint8_t c = bytes[at];
        if (c != '\r' && c != '\n') {
            line.push_back(char(c));
            continue;
        }
        // CR LF is one break, so "a", CR LF, CR LF, "b" gives three items, the middle one empty.
        if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
        list.Add(line);
        line.clear();
    }
    // A last line without its line break is an item too; an empty text is no items.
    if (!line.empty()) list.Add(line);
}

bool LoadBitmap(std::span<const uint8_t> bytes, TBitmap& bitmap) { return ReadBmp(bytes, bitmap); }

}  // namespace kartolo
