#pragma once
// The receiver search: each port is opened with the form's settings and
// listened to for up to 100 single-byte reads; a port that sends an RMC,
// GSA, GGA or GSV sentence is marked " (GPS)".  It runs beside the window so
// the window stays usable for the seconds a dozen silent ports take, and can
// be stopped.

#include <QStringList>
#include <QThread>

#include "viewer/GPSPortSettings.h"

namespace kartolo {

class TGPSSearchThread final : public QThread {
    Q_OBJECT

public:
    static constexpr int MaxReadAttempts = 100;

    // `settings` gives everything but the port's name; without `listen` the
    // ports are only opened, to list those that are there and free.
    TGPSSearchThread(QStringList portNames, TGPSPortSettings settings, bool listen, QObject* parent = nullptr);
    ~TGPSSearchThread() override;

    // The ports that opened, the receivers marked; complete once finished.
    QStringList Result() const { return m_result; }

protected:
    void run() override;

private:
    QStringList m_portNames;
    TGPSPortSettings m_settings;
    bool m_listen;
    QStringList m_result;
};

}  // namespace kartolo
