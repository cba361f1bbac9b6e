/*
 * Tries the named ports in turn on a worker thread and gathers those that open. When asked to
 * listen, run() lets ListenForReceiver feed a port's bytes to a line assembler until a known
 * sentence appears. The result list has no lock, so it is read after the thread has finished.
 */
#include "viewer/GPSSearchThread.h"

#include <QSerialPort>

#include "viewer/core/NmeaFields.h"
#include "viewer/core/NmeaLineAssembler.h"

namespace kartolo {
namespace {

// Whether the open port speaks NMEA within the attempts.
bool ListenForReceiver(QSerialPort& port, const QThread& thread)
{
    TNmeaLineAssembler assembler;
    for (int attempt = 0; attempt < TGPSSearchThread::MaxReadAttempts && !thread.isInterruptionRequested();
         ++attempt) {
        // The wait happens on an empty buffer, so a silent port costs about 100 x 40 ms = 4 s; a
        // timeout uses up an attempt, while another error ends the listening.
        if (port.bytesAvailable() == 0 && !port.waitForReadyRead(GPSReadTimeoutMs)) {
            if (port.error() != QSerialPort::TimeoutError && port.error() != QSerialPort::NoError) return false;
            continue;
        }
        char byte = 0;
        if (port.read(&byte, 1) != 1) continue;
        if (assembler.Feed(uint8_t(byte)) != TNmeaLineEnd::Line) continue;
        const std::string& line = assembler.Text();
        if (line.size() <= 5) continue;
        for (const char* type : {"RMC", "GSA", "GGA", "GSV"})
            if (IsNmeaSentence(line, type)) return true;
    }
    return false;
}

}  // namespace

TGPSSearchThread::TGPSSearchThread(QStringList portNames, TGPSPortSettings settings, bool listen, QObject* parent)
    : QThread(parent), m_portNames(std::move(portNames)), m_settings(std::move(settings)), m_listen(listen)
{
}

TGPSSearchThread::~TGPSSearchThread()
{
    // run() uses the members, so it must have returned before they are destroyed.
    requestInterruption();
    wait();
}

void TGPSSearchThread::run()
{
    for (const QString& name : m_portNames) {
        if (isInterruptionRequested()) return;
        QSerialPort port;
        TGPSPortSettings settings = m_settings;
        settings.PortName = name;
        if (!OpenGPSPort(port, settings).isEmpty()) continue;
        m_result << (m_listen && ListenForReceiver(port, *this) ? name + " (GPS)" : name);
    }
}

}  // namespace kartolo
