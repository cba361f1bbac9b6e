#pragma once
// Runs a map download on a worker thread while the window's thread keeps
// answering.  The caller waits, as the map control's FileName setter is
// defined to, but in a local event loop: the window repaints, the loading
// box moves, Escape (or closing a window) cancels, and other input is held
// back until the download ends, as a modal dialog would.

#include <functional>
#include <string>

#include "control/MapDownloader.h"

namespace kartolo {

class TBackgroundDownload {
public:
    // Percent done, called on the window's thread.
    using Progress = std::function<void(int percent)>;

    // True when the map was committed; otherwise `error` says why (cancelled
    // by the user, ended by a time-out, ...).  The request's own progress
    // and cancel fields are replaced.
    static bool Run(TDownloadRequest request, const Progress& progress, std::string& error);
};

}  // namespace kartolo
