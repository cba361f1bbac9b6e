/*
 * Reads and writes element counts and code texts for script chunks.
 */
#include "script/ScriptChunks.h"

namespace kartolo {

namespace {

constexpr size_t MinElementChunk = 8;

void Shift(std::string& text, int direction)
{
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<uint8_t>(text[i]);
        // Byte i moves by i modulo 256 and wraps: +1 turns "AAA" into "ABC", and -1 turns it back.
        text[i] = static_cast<char>(static_cast<uint8_t>(byte + direction * int(i % 256)));
    }
}

}  // namespace

bool ReadElementCount(ByteReader& in, int32_t& count)
{
    int32_t stored;
    if (!in.ReadI32(stored)) return false;
    // An element takes at least 8 bytes, so with 20 bytes left a count above 2 is refused before
    // the elements are read.
    if (stored > 0 && size_t(stored) > in.Remaining() / MinElementChunk) return false;
    count = stored < 0 ? 0 : stored;
    return true;
}

bool ReadCodeText(ByteReader& in, bool scrambled, std::string& out)
{
    std::string text;
    if (!in.ReadCountedText(text)) return false;
    if (scrambled) Shift(text, -1);
    out = std::move(text);
    return true;
}

void WriteCodeText(ByteWriter& out, std::string_view text, bool scrambled)
{
    std::string stored(text);
    if (scrambled) Shift(stored, +1);
    out.WriteCountedText(stored);
}

}  // namespace kartolo
