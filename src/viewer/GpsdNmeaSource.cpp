/*
 * Reads NMEA text from gpsd over TCP with short blocking waits. Open connects and asks for the
 * NMEA stream; each Read adds what has arrived to m_pending, and TakeLines moves complete lines on
 * while an unfinished tail waits for the next call.
 */
#include "viewer/GpsdNmeaSource.h"

#include "viewer/GPSPortSettings.h"

namespace kartolo {

QString TGpsdNmeaSource::Name() const { return QString("gpsd (%1:%2)").arg(m_host).arg(m_port); }

QString TGpsdNmeaSource::Open()
{
    m_socket.connectToHost(m_host, m_port);
    if (!m_socket.waitForConnected(ConnectTimeoutMs)) return QString::fromUtf8("Ошибка открытия порта ") + Name();
    m_socket.write("?WATCH={\"enable\":true,\"nmea\":true}\n");
    m_socket.flush();
    return {};
}

bool TGpsdNmeaSource::Read(QByteArray& bytes)
{
    if (m_socket.bytesAvailable() == 0) m_socket.waitForReadyRead(GPSReadTimeoutMs);
    m_pending += m_socket.readAll();
    TakeLines(bytes);
    // Tested after the lines are taken, so complete lines that came before the connection closed
    // are still handed over with the false return.
    if (m_socket.state() == QAbstractSocket::ConnectedState) return true;
    m_endReason = Name() + QString::fromUtf8(" закрыл соединение");
    return false;
}

void TGpsdNmeaSource::TakeLines(QByteArray& bytes)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = m_pending.indexOf('\n', start);
        if (end < 0) break;
        const QByteArray line = m_pending.mid(start, end + 1 - start);
        if (!line.startsWith('{')) bytes += line;
        start = end + 1;
    }
    m_pending.remove(0, start);
    if (m_pending.size() > MaxPendingBytes) m_pending.clear();
}

}  // namespace kartolo
