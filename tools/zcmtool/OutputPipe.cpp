#include "OutputPipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace kartolo::zcmtool {
namespace {

// The system's limit for unprivileged processes (1 MB unless changed).
int PipeMaxSize()
{
    std::ifstream limit("/proc/sys/fs/pipe-max-size");
    int size = 0;
    return limit >> size && size > 0 ? size : 1 << 20;
}

}  // namespace

void WidenOutputPipe()
{
    struct stat status {};
    if (::fstat(STDOUT_FILENO, &status) != 0 || !S_ISFIFO(status.st_mode)) return;
    // A refusal (a limit lowered, the user's pipe quota spent) keeps the pipe usable as it is.
    (void)::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, PipeMaxSize());
}

}  // namespace kartolo::zcmtool
