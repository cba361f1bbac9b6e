/*
 * Converts text between Windows-1251 bytes and Unicode, and changes case one byte at a time. The
 * two single-character conversions rest on one table for the upper half, read directly in one
 * direction and searched in the other. The string conversions loop over them, with the UTF-8
 * coding and decoding done by helpers. Case mapping goes through Unicode once per byte value, when
 * its tables are built on first use; after that it is a plain lookup.
 */
#include "base/Cp1251.h"

#include <array>

namespace kartolo {
namespace {

// Code points of the bytes 0x80 to 0xFF.
constexpr char16_t kUpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,};

char32_t LowerCodePoint(char32_t c)
{
    // The offset depends on the block: Latin letters and А to Я lie 32 below their lower case,
    // while 0x0400 to 0x040F lie 0x50 below, so Ё goes from 0x0401 to 0x0451. Ґ and ґ are
    // neighbours and need a case of their own.
    if (c >= u'A' && c <= u'Z') return c + 32;
    if (c >= 0x0410 && c <= 0x042F) return c + 32;
    if (c >= 0x0400 && c <= 0x040F) return c + 0x50;
    if (c == 0x0490) return 0x0491;
    return c;
}

char32_t UpperCodePoint(char32_t c)
{
    // Mirrors LowerCodePoint range by range; a change to one needs the same change in the other.
    if (c >= u'a' && c <= u'z') return c - 32;
    if (c >= 0x0430 && c <= 0x044F) return c - 32;
    if (c >= 0x0450 && c <= 0x045F) return c - 0x50;
    if (c == 0x0491) return 0x0490;
    return c;
}

struct Tables {
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
    Tables()
    {
        for (int b = 0; b < 256; ++b) {
            // Going through Unicode lets the code point ranges serve bytes that lie scattered in
            // the page: 0xA8 becomes 0x0401, then 0x0451, then 0xB8. Both cases of each letter
            // mapped here are in the page, so none turns into '?'.
            char32_t c = Cp1251::ToUnicode(static_cast<unsigned char>(b));
            lower[b] = Cp1251::FromUnicode(LowerCodePoint(c));
            upper[b] = Cp1251::FromUnicode(UpperCodePoint(c));
        }
    }
};

const Tables& CaseTables()
{
    // Built on the first call, and only once even when threads race for it.
    static const Tables tables;
    return tables;
}

void AppendUtf8(std::string& out, char32_t c)
{
    // Three bytes are enough because the input comes from ToUnicode, whose values fit 16 bits and
    // include no surrogates. Ж, 0x0416, becomes 0xD0 0x96.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `i`; returns U+FFFD for a malformed one and
// always advances by at least one byte.
char32_t NextUtf8(std::string_view s, size_t& i)
{
    unsigned char lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) return lead;
    // The lead byte tells how many bytes follow; -1 marks 0x80 to 0xBF, which can't start a
    // sequence.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // Only the lead byte is consumed here, so the bytes left of a cut sequence are decoded by the
    // next calls.
    if (extra < 0 || i + size_t(extra) > s.size()) return 0xFFFD;
    // Keeps the lead's payload bits: the mask is 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        unsigned char next = static_cast<unsigned char>(s[i]);
        // The offending byte is not consumed, so a character after a broken sequence survives:
        // 0xD0 0x41 gives U+FFFD, then 'A'.
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        c = c << 6 | (next & 0x3F);
        ++i;
    }
    return c;
}

}  // namespace

char16_t Cp1251::ToUnicode(unsigned char byte) { return byte < 0x80 ? char16_t(byte) : kUpperHalf[byte - 0x80]; }

unsigned char Cp1251::FromUnicode(char32_t codePoint)
{
    if (codePoint < 0x80) return static_cast<unsigned char>(codePoint);
    // А to я are contiguous in both codes, so the commonest letters skip the search: 0x0416
    // becomes 0xC6.
    if (codePoint >= 0x0410 && codePoint <= 0x044F) return static_cast<unsigned char>(codePoint - 0x0410 + 0xC0);
    for (int i = 0; i < 128; ++i)
        if (kUpperHalf[i] == codePoint) return static_cast<unsigned char>(0x80 + i);
    // U+FFFD is not in the table either, which is how malformed UTF-8 ends up as '?'.
    return '?';
}

std::string Cp1251::ToUtf8(std::string_view cp1251)
{
    std::string out;
    // Two bytes fit a Cyrillic letter; signs such as № take three, and the string then grows if
    // needed.
    out.reserve(cp1251.size() * 2);
    for (char ch : cp1251) AppendUtf8(out, ToUnicode(static_cast<unsigned char>(ch)));
    return out;
}

std::u16string Cp1251::ToUtf16(std::string_view cp1251)
{
    std::u16string out;
    out.reserve(cp1251.size());
    for (char ch : cp1251) out += ToUnicode(static_cast<unsigned char>(ch));
    return out;
}

std::string Cp1251::FromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) out += char(FromUnicode(NextUtf8(utf8, i)));
    return out;
}

std::string Cp1251::FromUtf16(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size()) {
            ++i;  // a surrogate pair is never in the code page
            // Any value outside the table would do: the pair yields one '?' instead of two.
            c = 0x10000;
        }
        out += char(FromUnicode(c));
    }
    return out;
}

unsigned char Cp1251::LowerChar(unsigned char byte) { return CaseTables().lower[byte]; }
unsigned char Cp1251::UpperChar(unsigned char byte) { return CaseTables().upper[byte]; }

std::string Cp1251::ToLower(std::string_view cp1251)
{
    std::string out(cp1251);
    for (char& ch : out) ch = char(LowerChar(static_cast<unsigned char>(ch)));
    return out;
}

std::string Cp1251::ToUpper(std::string_view cp1251)
{
    std::string out(cp1251);
    for (char& ch : out) ch = char(UpperChar(static_cast<unsigned char>(ch)));
    return out;
}

}  // namespace kartolo
