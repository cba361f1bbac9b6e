/*
 * Two threads share three atomics: the worker runs the fetch and stores its percentage and its
 * end, and a timer on the calling thread polls them from a nested event loop. Input events pass
 * through an application-wide filter that turns Escape or a window close into the cancel flag,
 * which the fetch polls. The result and the error text are plain variables, read only after the
 * worker is joined.
 */
#include "control/BackgroundDownload.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <thread>

namespace kartolo {
namespace {

constexpr int ProgressTickMs = 50;

// Holds the user's input back while the download runs; Escape and a
// window's close button ask it to stop instead.
class InputGate final : public QObject {
public:
    explicit InputGate(std::atomic<bool>& cancel) : m_cancel(cancel) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) m_cancel = true;
            return true;
        case QEvent::Close:
            // A close sent by the program itself, or to something that is not a top-level window,
            // goes through as usual.
            if (!event->spontaneous() || !watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
                return false;
            m_cancel = true;
            // A close event starts out accepted, so swallowing it is not enough: without ignore()
            // the window would still close.
            event->ignore();
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

private:
    std::atomic<bool>& m_cancel;
};

}  // namespace

bool TBackgroundDownload::Run(TDownloadRequest request, const Progress& progress, std::string& error)
{
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::atomic<int> percent{0};
    request.Cancel = &cancel;
    request.Progress = [&percent](int p) { percent = p; };
    bool fetched = false;
    std::string failure;
    std::thread worker([&] {
        fetched = TMapDownloader::Fetch(request, failure);
        done = true;
    });

    QEventLoop loop;
    QTimer tick;
    tick.setInterval(ProgressTickMs);
    // No percentage equals -1, so the first tick reports even 0.
    int shown = -1;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        // The callback runs here, not in the worker, so it may touch widgets; values that change
        // between two ticks are skipped.
        if (int now = percent; now != shown && progress) progress(shown = now);
        if (done) loop.quit();
    });
    InputGate gate(cancel);
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(&gate);
    tick.start();
    loop.exec();
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(&gate);
    // The loop also ends when the application is told to quit; the worker
    // must not outlive this frame, so stop it rather than wait for it.
    if (!done) cancel = true;
    worker.join();
    error = failure;
    return fetched;
}

}  // namespace kartolo
