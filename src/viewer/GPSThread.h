#pragma once
// The worker of a polling run: it owns the source (a serial port, gpsd or a
// log), reads it and hands every result to the window's thread, waiting
// until it has been applied, so the window's state changes only between
// such calls.  It ends after its current read when asked to stop, when the
// source cannot be opened and when the source goes away.

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

#include "viewer/NmeaSource.h"
#include "viewer/core/GPSRecorder.h"
#include "viewer/core/NmeaRmc.h"
#include "viewer/core/SatelliteTable.h"

namespace kartolo {

class TGPSThread final : public QThread {
    Q_OBJECT

public:
    // Each is called on the receiver's thread.
    struct Handlers {
        std::function<void(const QString&)> Log;
        std::function<void(const TGPSFix&)> Fix;  // valid fixes only
        std::function<void(const TGPSFix&)> Record;
        std::function<void(const TSatelliteTable&)> Satellites;
    };
    using SourceFactory = std::function<std::unique_ptr<TNmeaSource>()>;

    // The source is made on the worker's thread, which its sockets belong to.
    TGPSThread(SourceFactory makeSource, const TRecordThresholds& thresholds, Handlers handlers, QObject* receiver);
    // Stops, and waits for the worker without letting it wait for the window.
    ~TGPSThread() override;

    // Ends the run after the current read.
    void Stop() { requestInterruption(); }

protected:
    void run() override;

private:
    class Sink;
    struct Handover;
    // Runs the call on the receiver's thread and waits for it; false when the
    // window no longer takes calls.
    bool OnMainThread(std::function<void()> call);

    SourceFactory m_makeSource;
    TRecordThresholds m_thresholds;
    Handlers m_handlers;
    QObject* m_receiver;
    std::shared_ptr<Handover> m_handover;
};

}  // namespace kartolo
