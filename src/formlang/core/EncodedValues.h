#pragma once
// The hex-encoded byte streams of a form description and what they decode
// into: a control's font, its item list, its glyph or picture.  A stream
// that does not fit its target leaves the target as it was.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kartolo {

class IScriptFont;
class IScriptStrings;
class TBitmap;

// Pairs of digits, high digit first; a final odd character is dropped and a
// character that is no hexadecimal digit counts as 0.
std::vector<uint8_t> DecodeHex(std::string_view text);

// Name length, name, colour, size in points and style word, all 32-bit
// little-endian; the style's bits are added to the font's.  False, and the
// font untouched, when the bytes do not hold a whole record.
bool DecodeFont(std::span<const uint8_t> bytes, IScriptFont& font);
// One item per line (CR, LF or CR LF ends a line), up to a zero byte; the
// list is replaced.
void LoadItems(std::span<const uint8_t> bytes, IScriptStrings& list);
// A BMP file image; false, and the bitmap untouched, when it does not decode.
bool LoadBitmap(std::span<const uint8_t> bytes, TBitmap& bitmap);

}  // namespace kartolo
