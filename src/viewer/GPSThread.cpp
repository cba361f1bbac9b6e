#include "viewer/GPSThread.h"

#include <QMetaObject>
#include <QSemaphore>

#include <atomic>

#include "viewer/core/NmeaReader.h"

namespace kartolo {

// What the worker and a call waiting in the window's queue share: the call
// may still be queued when the worker is gone, and the worker may be waiting
// when the window goes.
struct TGPSThread::Handover {
    std::atomic<bool> abandoned{false};
};

// Turns the reader's findings into calls on the window's thread.
class TGPSThread::Sink final : public TNmeaSink {
public:
    explicit Sink(TGPSThread& thread) : m_thread(thread) {}

    void LogLine(const std::string& line) override { Log(QString::fromLatin1(line.data(), qsizetype(line.size()))); }
    void Dropped(const std::string& line, TNmeaDrop reason) override
    {
        if (reason == TNmeaDrop::Checksum || reason == TNmeaDrop::Overlong)
            Log(QString::fromUtf8(NmeaDropLogLine(reason, line)));
    }
    void Fix(const TGPSFix& fix) override
    {
        if (!fix.Valid) return;
        m_thread.OnMainThread([this, fix] { m_thread.m_handlers.Fix(fix); });
    }
    void Record(const TGPSFix& fix) override
    {
        m_thread.OnMainThread([this, fix] { m_thread.m_handlers.Record(fix); });
    }
    void Satellite(int, const TSatellite&) override {}
    void SatellitesChanged(const TSatelliteTable& table) override
    {
        m_thread.OnMainThread([this, table] { m_thread.m_handlers.Satellites(table); });
    }

    void Log(const QString& line)
    {
        m_thread.OnMainThread([this, line] { m_thread.m_handlers.Log(line); });
    }

private:
    TGPSThread& m_thread;
};

TGPSThread::TGPSThread(SourceFactory makeSource, const TRecordThresholds& thresholds, Handlers handlers,
                       QObject* receiver)
    : m_makeSource(std::move(makeSource)), m_thresholds(thresholds), m_handlers(std::move(handlers)),
      m_receiver(receiver), m_handover(std::make_shared<Handover>())
{
}

TGPSThread::~TGPSThread()
{
    m_handover->abandoned = true;
    requestInterruption();
    wait();
}

bool TGPSThread::OnMainThread(std::function<void()> call)
{
    if (m_handover->abandoned) return false;
    // Not a blocking queued connection: the window may wait for this thread
    // (closing while polling) while it waits for the window.
    auto done = std::make_shared<QSemaphore>();
    std::shared_ptr<Handover> handover = m_handover;
    QMetaObject::invokeMethod(
        m_receiver,
        [handover, done, call = std::move(call)] {
            if (!handover->abandoned) call();
            done->release();
        },
        Qt::QueuedConnection);
    while (!done->tryAcquire(1, 20))
        if (handover->abandoned) return false;
    return true;
}

void TGPSThread::run()
{
    Sink sink(*this);
    TNmeaReader reader(sink);
    reader.SetThresholds(m_thresholds);
    reader.SetRecording(bool(m_handlers.Record));
    reader.Reset();
    std::unique_ptr<TNmeaSource> source = m_makeSource();
    if (const QString failure = source->Open(); !failure.isEmpty()) {
        sink.Log(failure);
        return;
    }
    QByteArray bytes;
    while (!isInterruptionRequested()) {
        bytes.clear();
        const bool more = source->Read(bytes);
        for (char byte : bytes) reader.Feed(uint8_t(byte));
        if (!more) {
            sink.Log(source->EndReason());
            break;
        }
    }
}

}  // namespace kartolo
