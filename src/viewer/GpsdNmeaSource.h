#pragma once
// The NMEA that gpsd passes on from the receiver it holds: on Linux gpsd
// usually owns the receiver, so the port itself cannot be opened beside it.

#include <QTcpSocket>

#include "viewer/NmeaSource.h"

namespace kartolo {

inline constexpr quint16 GpsdDefaultPort = 2947;

class TGpsdNmeaSource final : public TNmeaSource {
public:
    static constexpr int ConnectTimeoutMs = 2000;
    // gpsd's own JSON lines can be long (the device and sky reports); a
    // line without an end beyond this is not gpsd talking.
    static constexpr qsizetype MaxPendingBytes = 64 * 1024;

    TGpsdNmeaSource(QString host, quint16 port) : m_host(std::move(host)), m_port(port) {}

    QString Open() override;
    bool Read(QByteArray& bytes) override;
    QString EndReason() const override { return m_endReason; }

private:
    // Passes on the NMEA lines and drops gpsd's JSON reports.
    void TakeLines(QByteArray& bytes);
    QString Name() const;

    QString m_host;
    quint16 m_port;
    QTcpSocket m_socket;
    QByteArray m_pending;
    QString m_endReason;
};

}  // namespace kartolo
