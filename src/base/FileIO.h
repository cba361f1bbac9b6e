#pragma once
// Whole-file reads that never block or swallow the machine, and the one
// crash-safe way every writer in the tree replaces a file (see AtomicFile.h
// for the rules: unique temporary beside the target, mode kept, links
// followed, file and folder synced).

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "base/ReadRelease.h"

namespace kartolo {

struct FileReadResult {
    std::vector<uint8_t> Bytes;
    // Empty when the file was read; otherwise why not, with the system's reason.
    std::string Error;
    // Nothing exists at the path (a case callers often treat as "use defaults").
    bool Missing = false;
    explicit operator bool() const { return Error.empty(); }
};

// Reads a regular file of at most `maxBytes`.  The path is checked before it
// is opened and opened without blocking, so a FIFO or a device put in a
// file's place is refused rather than waited on.
FileReadResult ReadFileLimited(const std::string& path, uint64_t maxBytes);
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);

// A whole file's bytes, read into memory that was not cleared first.
class FileBuffer final : public TReadRelease {
public:
    FileBuffer() = default;
    FileBuffer(FileBuffer&& other) noexcept;
    FileBuffer& operator=(FileBuffer&& other) noexcept;
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;
    ~FileBuffer();

    const uint8_t* Data() const { return m_bytes; }
    size_t Size() const { return m_size; }

    // The reader is past `offset` for good: the whole pages before it go
    // back to the system (they read as zeros from then on).  Done in large
    // steps, so that a reader may call it for every record.
    void ReleaseBefore(size_t offset) override;

private:
    friend std::optional<FileBuffer> ReadFileBuffer(const std::string& path);
    bool Allocate(size_t size);

    uint8_t* m_bytes = nullptr;
    size_t m_size = 0;
    size_t m_mapped = 0;
    size_t m_released = 0;
};

// As ReadWholeFile, for files that are read once and dropped (maps).
std::optional<FileBuffer> ReadFileBuffer(const std::string& path);

struct FileWriteResult {
    // Empty when the file was replaced; otherwise what failed and why.
    std::string Error;
    bool Ok() const { return Error.empty(); }
    explicit operator bool() const { return Ok(); }
};

FileWriteResult WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                                    const FileWriteOptions& options = {});

}  // namespace kartolo
