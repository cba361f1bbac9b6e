#include "base/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

namespace kartolo {
namespace {

std::atomic<int> g_writeFault{0};

constexpr const char* TempSuffix = ".tmp-";
constexpr size_t TempRandomLength = 6;  // what mkstemp puts in place of XXXXXX
constexpr time_t StaleAge = 24 * 60 * 60;
constexpr int MaxLinkHops = 40;  // the kernel's own limit for a path
constexpr size_t MaxBaseForTemp = 200;  // leaves room for the suffix within NAME_MAX

std::string Reason(int error) { return std::generic_category().message(error); }

std::string FolderOf(const std::string& path)
{
    size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

std::string BaseOf(const std::string& path)
{
    size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// 0666 less the umask, read without changing it: umask() itself cannot be
// asked without setting it, which would race with a writer on another thread.
uint32_t NewFileMode()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return 0666 & ~uint32_t(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return 0644;
}

bool IsOurTemporary(const char* name)
{
    std::string_view text(name);
    size_t suffix = std::char_traits<char>::length(TempSuffix);
    if (text.size() <= suffix + TempRandomLength) return false;
    std::string_view tail = text.substr(text.size() - TempRandomLength - suffix);
    if (tail.substr(0, suffix) != TempSuffix) return false;
    for (char c : tail.substr(suffix))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// A write killed half-way (kill -9, power loss) leaves its temporary; a day
// later no writer can still be busy with it.
void RemoveStaleTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const time_t now = std::time(nullptr);
    while (dirent* entry = ::readdir(dir)) {
        if (!IsOurTemporary(entry->d_name)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && now - info.st_mtime > StaleAge)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Follows symbolic links to the file they finally name (which need not
// exist yet).  Returns 0 or the errno that stopped it.
int ResolveLinks(std::string& path, struct stat& info, bool& exists)
{
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno != ENOENT) return errno;
            exists = false;
            return 0;
        }
        if (!S_ISLNK(info.st_mode)) {
            exists = true;
            return 0;
        }
        std::string link(PATH_MAX, '\0');
        ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0) return errno;
        link.resize(size_t(length));
        path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
    }
    return ELOOP;
}

void SyncFolder(const std::string& folder)
{
    // Best effort: the rename has happened; some file systems cannot sync a
    // folder, and that is no reason to call a replaced file a failure.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Fail(const std::string& what, int error)
{
    if (m_error.empty()) m_error = what + " " + m_target + ": " + Reason(error);
    Discard();
    return false;
}

bool AtomicFile::Open(const std::string& path, const FileWriteOptions& options)
{
    Discard();
    m_error.clear();
    m_target = path;
    struct stat info {};
    bool exists = false;
    if (int error = ResolveLinks(m_target, info, exists)) return Fail("cannot write", error);
    if (exists && !S_ISREG(info.st_mode)) {
        m_error = "cannot write " + m_target + ": not a regular file";
        return false;
    }
    m_mode = options.Mode ? *options.Mode : exists ? uint32_t(info.st_mode & 07777) : NewFileMode();

    const std::string folder = FolderOf(m_target);
    RemoveStaleTemporaries(folder);
    m_temp = folder + "/" + BaseOf(m_target).substr(0, MaxBaseForTemp) + TempSuffix + "XXXXXX";
    m_fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_temp.clear();
        return Fail("cannot write", errno);
    }
    // Root saving someone else's file keeps it theirs; for anyone else this
    // fails harmlessly and the file becomes the writer's, as with any editor.
    if (exists) (void)::fchown(m_fd, info.st_uid, info.st_gid);
    return true;
}

bool AtomicFile::Write(const void* data, size_t size)
{
    if (m_fd < 0) return false;
    if (int fault = g_writeFault.load()) return Fail("cannot write", fault);
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        ssize_t put = ::write(m_fd, bytes, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return Fail("cannot write", put < 0 ? errno : ENOSPC);
        bytes += put;
        size -= size_t(put);
    }
    return true;
}

bool AtomicFile::Commit()
{
    if (m_fd < 0) return false;
    if (int fault = g_writeFault.load()) return Fail("cannot write", fault);
    if (::fchmod(m_fd, m_mode) != 0) return Fail("cannot set the mode of", errno);
    if (::fsync(m_fd) != 0) return Fail("cannot write", errno);
    int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) return Fail("cannot write", errno);
    if (std::rename(m_temp.c_str(), m_target.c_str()) != 0) return Fail("cannot replace", errno);
    m_temp.clear();
    SyncFolder(FolderOf(m_target));
    return true;
}

void AtomicFile::Discard()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
    m_temp.clear();
}

ScopedWriteFault::ScopedWriteFault(int error) : m_previous(g_writeFault.exchange(error)) {}

ScopedWriteFault::~ScopedWriteFault() { g_writeFault.store(m_previous); }

}  // namespace kartolo
