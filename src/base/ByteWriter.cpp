/*
 * Appends values to a growing byte buffer in little-endian order, and overwrites four earlier
 * bytes once a length is known.
 */
#include "base/ByteWriter.h"

#include <cstring>

namespace kartolo {

void ByteWriter::WriteU32(uint32_t value)
{
    // Shifting makes the order independent of the machine: 0x01020304 is stored as 04 03 02 01.
    uint8_t raw[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    m_bytes.insert(m_bytes.end(), raw, raw + 4);
}

void ByteWriter::WriteF32(float value)
{
    uint32_t raw;
    std::memcpy(&raw, &value, 4);
    WriteU32(raw);
}

void ByteWriter::WriteBytes(const void* data, size_t count)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + count);
}

void ByteWriter::WriteCString(std::string_view text)
{
    WriteBytes(text);
    WriteU8(0);
}

void ByteWriter::WriteCountedText(std::string_view text)
{
    WriteI32(static_cast<int32_t>(text.size()));
    WriteBytes(text);
}

void ByteWriter::PatchU32(size_t at, uint32_t value)
{
    // A patch never grows the buffer; one that does not fit entirely is ignored.
    if (at + 4 > m_bytes.size()) return;
    for (int i = 0; i < 4; ++i) m_bytes[at + i] = uint8_t(value >> (8 * i));
}

}  // namespace kartolo
