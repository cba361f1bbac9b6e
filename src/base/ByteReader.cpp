/*
 * Holds the reader's bounded views and its longer reads, which check the remaining bytes before
 * they touch the buffer and leave the position alone on failure.
 */
#include "base/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace kartolo {

// Null data gets limit 0, so reads fail whatever size was passed.
ByteReader::ByteReader(const uint8_t* data, size_t size) : m_data(data), m_limit(data ? size : 0) {}

ByteReader ByteReader::Bounded(size_t begin, size_t end) const
{
    ByteReader sub = *this;
    sub.m_begin = std::clamp(begin, m_begin, m_limit);
    // Clamped from the new begin, so an end before it gives an empty view: Bounded(40, 20) covers
    // 40 to 40.
    sub.m_limit = std::clamp(end, sub.m_begin, m_limit);
    sub.m_pos = sub.m_begin;
    return sub;
}

bool ByteReader::ReadF32(float& value)
{
    uint32_t raw;
    if (!ReadU32(raw)) return false;
    std::memcpy(&value, &raw, 4);
    return true;
}

bool ByteReader::ReadBytes(void* out, size_t count)
{
    if (count > Remaining()) return false;
    // memcpy must not get a null pointer, even for zero bytes.
    if (count) std::memcpy(out, m_data + m_pos, count);
    m_pos += count;
    return true;
}

bool ByteReader::ReadBytes(size_t count, std::string& out)
{
    if (count > Remaining()) return false;
    out.assign(reinterpret_cast<const char*>(m_data + m_pos), count);
    m_pos += count;
    return true;
}

bool ByteReader::ReadCString(std::string& out)
{
    const uint8_t* start = m_data + m_pos;
    const void* nul = Remaining() ? std::memchr(start, 0, Remaining()) : nullptr;
    if (!nul) return false;
    size_t length = static_cast<const uint8_t*>(nul) - start;
    out.assign(reinterpret_cast<const char*>(start), length);
    m_pos += length + 1;
    return true;
}

bool ByteReader::ReadCountedText(std::string& out)
{
    // ReadI32 has already moved the position when the count proves negative or too large, so it is
    // put back.
    size_t saved = m_pos;
    int32_t count;
    if (!ReadI32(count) || count < 0 || !ReadBytes(size_t(count), out)) {
        m_pos = saved;
        return false;
    }
    return true;
}

}  // namespace kartolo
