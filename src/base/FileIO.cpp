/*
 * Reads whole regular files into memory and replaces files through AtomicFile. Both kinds of read
 * share one routine that checks the path, opens it, checks again and fills a buffer supplied by
 * the caller's allocator. One allocator gives a vector, the other an aligned block that is not
 * cleared and whose pages can be handed back while parsing goes on. Failures travel as error text,
 * which the optional-returning readers reduce to nullopt.
 */
#include "base/FileIO.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>
#include <utility>

namespace kartolo {
namespace {

FileReadResult ReadFailure(const std::string& path, const std::string& reason)
{
    FileReadResult result;
    result.Error = "cannot read " + path + ": " + reason;
    return result;
}

std::string Reason(int error) { return std::generic_category().message(error); }

std::string SizeProblem(const struct stat& info, uint64_t maxBytes)
{
    // An empty string means the file is acceptable. A file of exactly maxBytes still passes.
    if (!S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
    if (uint64_t(info.st_size) > maxBytes)
        return "too large (" + std::to_string(info.st_size) + " bytes, at most " + std::to_string(maxBytes) + ")";
    return {};
}

bool Reserve(std::vector<uint8_t>& bytes, size_t size)
{
    // Turns bad_alloc into false, so that running out of memory becomes an ordinary read error.
    try {
        bytes.resize(size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Reads the file into the buffer that `allocate(size)` gives (none for a
// size above 0: no memory); returns the error, if any, and sets the bytes read.
template <class Allocate>
FileReadResult ReadInto(const std::string& path, uint64_t maxBytes, Allocate&& allocate, size_t& done)
{
    done = 0;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Saved first because building the message may change errno, and the value is needed again
        // for Missing.
        const int error = errno;
        FileReadResult result = ReadFailure(path, Reason(error));
        result.Missing = error == ENOENT;
        return result;
    }
    if (std::string problem = SizeProblem(info, maxBytes); !problem.empty()) return ReadFailure(path, problem);
    // Non-blocking, and checked again on the descriptor: the path may have
    // been swapped for a FIFO since the check above.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return ReadFailure(path, Reason(errno));
    FileReadResult result;
    uint8_t* buffer = nullptr;
    size_t size = 0;
    // From here on failures only set the result, so that every path reaches the close below. The
    // size is taken afresh from the descriptor, since the earlier one may belong to another file.
    // A null buffer is an error only for a size above 0, as an empty vector may have no data
    // pointer.
    if (::fstat(fd, &info) != 0) result = ReadFailure(path, Reason(errno));
    else if (std::string problem = SizeProblem(info, maxBytes); !problem.empty()) result = ReadFailure(path, problem);
    else if (size = size_t(info.st_size), !(buffer = allocate(size)) && size > 0)
        result = ReadFailure(path, "not enough memory to read it");
    // One read may return less than asked, so it repeats until the size from fstat is reached;
    // bytes appended to the file later are ignored.
    while (result && done < size) {
        ssize_t got = ::read(fd, buffer + done, size - done);
        // A signal arrived before any data did; nothing was lost, so the same read is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) result = ReadFailure(path, Reason(errno));
        if (got <= 0) break;  // 0: the file shrank while we read it
        done += size_t(got);
    }
    ::close(fd);
    return result;
}

}  // namespace

FileReadResult ReadFileLimited(const std::string& path, uint64_t maxBytes)
{
    std::vector<uint8_t> bytes;
    size_t done = 0;
    FileReadResult result = ReadInto(path, maxBytes, [&](size_t size) {
        return Reserve(bytes, size) ? bytes.data() : nullptr;
    }, done);
    if (result) {
        // Cuts off the zeros left at the end when the file shrank during the read.
        bytes.resize(done);
        result.Bytes = std::move(bytes);
    }
    return result;
}

// A map's bytes are all overwritten by the read: clearing them first would
// only touch every page once more.
// Whole pages of their own, so that what the reader is done with can be
// given back while it goes on.
constexpr size_t BufferAlignment = 4096;

bool FileBuffer::Allocate(size_t size)
{
    // An empty file still takes one byte. Call this on an empty buffer only, as a block already
    // held would not be freed.
    const size_t mapped = size ? size : 1;
    m_bytes = static_cast<uint8_t*>(::operator new(mapped, std::align_val_t(BufferAlignment), std::nothrow));
    m_mapped = mapped;
    return m_bytes != nullptr;
}

FileBuffer::FileBuffer(FileBuffer&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, 0)),
      m_released(std::exchange(other.m_released, 0))
{
}

FileBuffer& FileBuffer::operator=(FileBuffer&& other) noexcept
{
    // The old block moves into `other` and is freed with it, not here; moving a buffer onto itself
    // changes nothing.
    std::swap(m_bytes, other.m_bytes);
    std::swap(m_size, other.m_size);
    std::swap(m_mapped, other.m_mapped);
    std::swap(m_released, other.m_released);
    return *this;
}

FileBuffer::~FileBuffer()
{
    // The alignment must be the one given to operator new in Allocate.
    if (m_bytes) ::operator delete(m_bytes, std::align_val_t(BufferAlignment));
}

void FileBuffer::ReleaseBefore(size_t offset)
{
    constexpr size_t Step = size_t(4) << 20;
    // Rounds down so that the page holding `offset` stays readable: 5000000 gives 4997120, or 1220
    // pages.
    const size_t end = std::min(offset, m_size) / BufferAlignment * BufferAlignment;
    // Waits until 4 MiB have gathered since the last release. After one at 4997120 the next comes
    // at 9191424 or later; an offset further back does nothing.
    if (end < m_released + Step) return;
    madvise(m_bytes + m_released, end - m_released, MADV_DONTNEED);
    m_released = end;
}

std::optional<FileBuffer> ReadFileBuffer(const std::string& path)
{
    FileBuffer buffer;
    size_t done = 0;
    FileReadResult result = ReadInto(path, std::numeric_limits<uint64_t>::max(), [&](size_t size) {
        return buffer.Allocate(size) ? buffer.m_bytes : nullptr;
    }, done);
    if (!result) return std::nullopt;
    // Set from the bytes actually read, which may be fewer than were allocated.
    buffer.m_size = done;
    return buffer;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path)
{
    FileReadResult read = ReadFileLimited(path, std::numeric_limits<uint64_t>::max());
    if (!read) return std::nullopt;
    // Bytes is a member, so without the move it would be copied.
    return std::move(read.Bytes);
}

FileWriteResult WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                                    const FileWriteOptions& options)
{
    AtomicFile file;
    // Commit runs only after both earlier steps succeed; the result takes whatever error the file
    // holds at the end.
    if (file.Open(path, options) && file.Write(bytes.data(), bytes.size())) file.Commit();
    return {file.Error()};
}

}  // namespace kartolo
