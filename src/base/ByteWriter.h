#pragma once
// A growing little-endian byte writer.  Chunks are written the way every
// format of the system wants them: tag, a placeholder length of 0, the
// payload, then the real length patched in (see ChunkScope in Chunk.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kartolo {

class ByteWriter {
public:
    size_t Pos() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t> TakeBytes() { return std::move(m_bytes); }

    void WriteU8(uint8_t value) { m_bytes.push_back(value); }
    void WriteU32(uint32_t value);
    void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
    void WriteF32(float value);
    void WriteBytes(const void* data, size_t count);
    void WriteBytes(std::string_view bytes) { WriteBytes(bytes.data(), bytes.size()); }
    // Text bytes followed by a NUL.
    void WriteCString(std::string_view text);
    // A 32-bit byte count followed by the bytes, no terminator.
    void WriteCountedText(std::string_view text);

    void PatchU32(size_t at, uint32_t value);

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace kartolo
