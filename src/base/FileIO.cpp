#include "base/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <system_error>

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
    if (!S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
    if (uint64_t(info.st_size) > maxBytes)
        return "too large (" + std::to_string(info.st_size) + " bytes, at most " + std::to_string(maxBytes) + ")";
    return {};
}

bool Reserve(std::vector<uint8_t>& bytes, size_t size)
{
    try {
        bytes.resize(size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

FileReadResult ReadFileLimited(const std::string& path, uint64_t maxBytes)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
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
    if (::fstat(fd, &info) != 0) result = ReadFailure(path, Reason(errno));
    else if (std::string problem = SizeProblem(info, maxBytes); !problem.empty()) result = ReadFailure(path, problem);
    else if (!Reserve(result.Bytes, size_t(info.st_size))) result = ReadFailure(path, "not enough memory to read it");
    size_t done = 0;
    while (result && done < result.Bytes.size()) {
        ssize_t got = ::read(fd, result.Bytes.data() + done, result.Bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) result = ReadFailure(path, Reason(errno));
        if (got <= 0) break;  // 0: the file shrank while we read it
        done += size_t(got);
    }
    ::close(fd);
    if (result) result.Bytes.resize(done);
    return result;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path)
{
    FileReadResult read = ReadFileLimited(path, std::numeric_limits<uint64_t>::max());
    if (!read) return std::nullopt;
    return std::move(read.Bytes);
}

FileWriteResult WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                                    const FileWriteOptions& options)
{
    AtomicFile file;
    if (file.Open(path, options) && file.Write(bytes.data(), bytes.size())) file.Commit();
    return {file.Error()};
}

}  // namespace kartolo
