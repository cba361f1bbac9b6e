#pragma once
// Windows-1251, the code page of every text in the map files.  Model text is
// kept as these bytes; conversions happen at the UI and automation edges.

#include <string>
#include <string_view>

namespace kartolo {

class Cp1251 {
public:
    // Bytes without a character (only 0x98) convert to U+0098 and back, so
    // every byte string survives a round trip.
    static std::string ToUtf8(std::string_view cp1251);
    static std::u16string ToUtf16(std::string_view cp1251);
    // Characters the code page lacks become '?'; invalid UTF-8 bytes likewise.
    static std::string FromUtf8(std::string_view utf8);
    static std::string FromUtf16(std::u16string_view utf16);

    static char16_t ToUnicode(unsigned char byte);
    // The byte for a code point, or '?' when the code page lacks it.
    static unsigned char FromUnicode(char32_t codePoint);

    // Case folding of Latin and Cyrillic letters, Ё/ё and the other
    // Cyrillic letters of the upper half included.
    static unsigned char LowerChar(unsigned char byte);
    static unsigned char UpperChar(unsigned char byte);
    static std::string ToLower(std::string_view cp1251);
    static std::string ToUpper(std::string_view cp1251);
};

}  // namespace kartolo
