#pragma once
// The unit of every file format of the system: a 32-bit tag, a 32-bit payload
// length L and L payload bytes.  Readers continue at start + 8 + L whatever
// they understood of the payload, which is how unknown chunks are stepped over.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

namespace kartolo {

struct ChunkHeader {
    uint32_t tag = 0;
    uint32_t length = 0;
    size_t start = 0;

    size_t PayloadBegin() const { return start + 8; }
    size_t End() const { return start + 8 + size_t(length); }
};

// Out of line: only damaged files get here.
void NoteCutHeader(const ByteReader& in, size_t at);
void NoteLongChunk(const ByteReader& in, const ChunkHeader& h, size_t remaining);

// Reads the header at `at`.  Fails (nullopt) when the eight header bytes or the
// whole payload do not fit before the reader's limit, so a caller never steps
// past its parent chunk or the file.
// Either failure is noted in the reader's diagnostics.
inline std::optional<ChunkHeader> ReadChunkHeader(const ByteReader& in, size_t at)
{
    ByteReader r = in;
    ChunkHeader h;
    h.start = at;
    if (!r.Seek(at) || !r.ReadU32(h.tag) || !r.ReadU32(h.length)) {
        NoteCutHeader(in, at);
        return std::nullopt;
    }
    if (h.length > r.Remaining()) {
        NoteLongChunk(in, h, r.Remaining());
        return std::nullopt;
    }
    return h;
}

// How many whole chunks follow one another from `at` to the reader's limit,
// counted without noting damage (the reading that follows notes it): a list
// counts its entries first to take one exact block.
inline size_t CountWholeChunks(const ByteReader& in, size_t at)
{
    size_t count = 0;
    ByteReader r = in;
    uint32_t tag, length;
    while (r.Seek(at) && r.ReadU32(tag) && r.ReadU32(length) && length <= r.Remaining()) {
        ++count;
        at = r.Pos() + length;
    }
    return count;
}

// A reader bounded to the chunk's payload, positioned at its first byte.
inline ByteReader PayloadReader(const ByteReader& in, const ChunkHeader& chunk)
{
    return in.Bounded(chunk.PayloadBegin(), chunk.End());
}

// Writes tag and a 0 length on construction and patches the real length when
// Close() is called or the scope ends.
class ChunkScope {
public:
    ChunkScope(ByteWriter& out, uint32_t tag);
    ~ChunkScope() { Close(); }
    ChunkScope(const ChunkScope&) = delete;
    ChunkScope& operator=(const ChunkScope&) = delete;
    void Close();

private:
    ByteWriter& m_out;
    size_t m_start;
    bool m_open = true;
};

}  // namespace kartolo
