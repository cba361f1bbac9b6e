#pragma once
// Where and why reading a file stopped short.  Readers keep going past what
// they cannot use (that is how old and new files stay readable), so a
// damaged file still yields a document; this record keeps the first thing
// that went wrong, so that the document is never presented as whole.
//
// A reader learns of the record through the ByteReader it reads from: the
// record travels with every copy and bounded view of that reader, and
// ReadChunkHeader notes a chunk that does not fit its parent by itself.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kartolo {

struct TReadProblem {
    size_t Offset = 0;  // absolute file offset of the chunk or field
    uint32_t Tag = 0;   // the chunk's tag, 0 when none was read
    std::string What;   // UTF-8, for people
};

class TReadDiagnostics {
public:
    // Keeps the first problem; later ones follow from it.
    void Note(size_t offset, uint32_t tag, std::string what);
    void Clear() { *this = TReadDiagnostics(); }

    bool Damaged() const { return m_damaged; }
    const TReadProblem& First() const { return m_first; }
    // "offset 20000 (chunk 0x00050001): …", Russian like the viewer's texts.
    std::string Text() const;

private:
    bool m_damaged = false;
    TReadProblem m_first;
};

}  // namespace kartolo
