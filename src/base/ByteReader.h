#pragma once
// A non-owning, bounds-checked little-endian reader over a byte buffer.
//
// Positions are absolute offsets into the underlying buffer, so a reader that
// is bounded to one chunk still reports file offsets; readers of the model
// return those offsets ("next offset, or 0 on error").  Every read checks the
// bytes that remain before the limit and moves the position only on success.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ReadDiagnostics.h"
#include "base/ReadRelease.h"

namespace kartolo {

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const uint8_t* data, size_t size);

    // A reader over [begin, end) of the same buffer, positioned at begin.
    // The bounds are clamped to this reader's own bounds.
    ByteReader Bounded(size_t begin, size_t end) const;

    const uint8_t* Data() const { return m_data; }
    size_t Begin() const { return m_begin; }
    size_t Limit() const { return m_limit; }
    size_t Pos() const { return m_pos; }
    size_t Remaining() const { return m_limit - m_pos; }
    bool AtEnd() const { return m_pos >= m_limit; }

    // The record that problems met while reading go to; it is carried by
    // every copy and bounded view and must outlive them.  None by default.
    void AttachDiagnostics(TReadDiagnostics* diagnostics) { m_diagnostics = diagnostics; }
    TReadDiagnostics* Diagnostics() const { return m_diagnostics; }
    void NoteProblem(size_t offset, uint32_t tag, std::string what) const
    {
        if (m_diagnostics) m_diagnostics->Note(offset, tag, std::move(what));
    }

    // Whom to tell that the reading is past an offset for good (the owner of
    // a buffer read once); carried like the diagnostics.  None by default.
    void AttachRelease(TReadRelease* release) { m_release = release; }
    void ReleaseBefore(size_t offset) const
    {
        if (m_release) m_release->ReleaseBefore(offset);
    }

    // The small reads are inline: every record of a map goes through them.
    bool Seek(size_t pos)
    {
        if (pos < m_begin || pos > m_limit) return false;
        m_pos = pos;
        return true;
    }
    bool Skip(size_t count)
    {
        if (count > Remaining()) return false;
        m_pos += count;
        return true;
    }
    bool ReadU8(uint8_t& value)
    {
        if (Remaining() < 1) return false;
        value = m_data[m_pos++];
        return true;
    }
    bool PeekU32(uint32_t& value) const
    {
        if (Remaining() < 4) return false;
        const uint8_t* p = m_data + m_pos;
        value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        return true;
    }
    bool ReadU32(uint32_t& value)
    {
        if (!PeekU32(value)) return false;
        m_pos += 4;
        return true;
    }
    bool ReadI32(int32_t& value)
    {
        uint32_t raw;
        if (!ReadU32(raw)) return false;
        value = static_cast<int32_t>(raw);
        return true;
    }
    bool ReadF32(float& value);

    bool ReadBytes(void* out, size_t count);
    bool ReadBytes(size_t count, std::string& out);
    // Text up to and including a NUL; the NUL is not part of the result.
    // Fails when no NUL stands before the limit.
    bool ReadCString(std::string& out);
    // A 32-bit byte count N followed by N bytes, no terminator.
    bool ReadCountedText(std::string& out);

private:
    const uint8_t* m_data = nullptr;
    size_t m_begin = 0;
    size_t m_limit = 0;
    size_t m_pos = 0;
    TReadDiagnostics* m_diagnostics = nullptr;
    TReadRelease* m_release = nullptr;
};

}  // namespace kartolo
