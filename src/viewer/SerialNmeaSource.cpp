#include "viewer/SerialNmeaSource.h"

namespace kartolo {

QString TSerialNmeaSource::Open() { return OpenGPSPort(m_port, m_settings); }

bool TSerialNmeaSource::Read(QByteArray& bytes)
{
    if (m_port.bytesAvailable() == 0) m_port.waitForReadyRead(GPSReadTimeoutMs);
    bytes += m_port.readAll();
    // A receiver pulled out (or a pseudo-terminal closed) shows as a
    // resource error; a quiet one only times out.
    const QSerialPort::SerialPortError error = m_port.error();
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError) {
        m_port.clearError();
        return true;
    }
    m_endReason = QString::fromUtf8("Порт ") + m_settings.PortName + QString::fromUtf8(" закрыт: ") + m_port.errorString();
    m_port.close();
    return false;
}

}  // namespace kartolo
