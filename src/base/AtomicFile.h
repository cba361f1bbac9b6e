#pragma once
// A file replaced whole or not at all.  The bytes go to a temporary of a
// unique name in the target's own folder ("<name>.tmp-XXXXXX"), which is
// synced and renamed over the target on Commit, and the folder is synced
// after it; until then the old file stays as it was.  A symbolic link keeps
// pointing where it pointed: what it names is replaced, not the link.
// Temporaries of this pattern older than a day that a crash left behind are
// removed whenever we write into their folder.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kartolo {

struct FileWriteOptions {
    // When set, the file gets exactly this mode (the settings record and key
    // files ask for 0600).  Otherwise an existing file keeps its mode and a
    // new one gets 0666 less the umask, as any other program would give it.
    std::optional<uint32_t> Mode;
};

class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // An uncommitted temporary is removed.
    ~AtomicFile();

    // Creates the temporary for `path`; false with Error() set when the
    // target cannot be replaced (not a regular file, folder missing, ...).
    bool Open(const std::string& path, const FileWriteOptions& options = {});
    bool Write(const void* data, size_t size);
    // Syncs, renames over the target and syncs the folder.
    bool Commit();
    // Drops the temporary; the target is untouched.
    void Discard();

    // What failed, with the system's reason; empty while all went well.
    const std::string& Error() const { return m_error; }
    // The file that Commit replaces (a link's final target).
    const std::string& Target() const { return m_target; }

private:
    bool Fail(const std::string& what, int error);

    std::string m_target;
    std::string m_temp;
    std::string m_error;
    uint32_t m_mode = 0;
    int m_fd = -1;
};

// Makes every write through AtomicFile fail with `error` (ENOSPC, EIO, ...)
// while it lives, so tests can show what a full disk does to each writer.
class ScopedWriteFault {
public:
    explicit ScopedWriteFault(int error);
    ~ScopedWriteFault();
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;

private:
    int m_previous;
};

}  // namespace kartolo
