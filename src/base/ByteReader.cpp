#include "base/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace kartolo {

ByteReader::ByteReader(const uint8_t* data, size_t size) : m_data(data), m_limit(data ? size : 0) {}

ByteReader ByteReader::Bounded(size_t begin, size_t end) const
{
    ByteReader sub = *this;
    sub.m_begin = std::clamp(begin, m_begin, m_limit);
    sub.m_limit = std::clamp(end, sub.m_begin, m_limit);
    sub.m_pos = sub.m_begin;
    return sub;
}

bool ByteReader::Seek(size_t pos)
{
    if (pos < m_begin || pos > m_limit) return false;
    m_pos = pos;
    return true;
}

bool ByteReader::Skip(size_t count)
{
    if (count > Remaining()) return false;
    m_pos += count;
    return true;
}

bool ByteReader::ReadU8(uint8_t& value)
{
    if (Remaining() < 1) return false;
    value = m_data[m_pos++];
    return true;
}

bool ByteReader::PeekU32(uint32_t& value) const
{
    if (Remaining() < 4) return false;
    const uint8_t* p = m_data + m_pos;
    value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return true;
}

bool ByteReader::ReadU32(uint32_t& value)
{
    if (!PeekU32(value)) return false;
    m_pos += 4;
    return true;
}

bool ByteReader::ReadI32(int32_t& value)
{
    uint32_t raw;
    if (!ReadU32(raw)) return false;
    value = static_cast<int32_t>(raw);
    return true;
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
    size_t saved = m_pos;
    int32_t count;
    if (!ReadI32(count) || count < 0 || !ReadBytes(size_t(count), out)) {
        m_pos = saved;
        return false;
    }
    return true;
}

}  // namespace kartolo
