#include "viewer/ReplayNmeaSource.h"

#include <QFile>
#include <QThread>

#include <algorithm>

#include "viewer/GPSPortSettings.h"
#include "viewer/core/NmeaFields.h"

namespace kartolo {

QString TReplayNmeaSource::Open()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) return QString::fromUtf8("Ошибка открытия журнала ") + m_path;
    if (file.size() > MaxLogBytes) return QString::fromUtf8("Журнал слишком велик: ") + m_path;
    m_log = file.readAll();
    // A log cut after its last sentence still plays that sentence.
    if (!m_log.isEmpty() && !m_log.endsWith('\n')) m_log += '\n';
    m_clock.start();
    return {};
}

bool TReplayNmeaSource::Read(QByteArray& bytes)
{
    if (m_position >= m_log.size()) {
        m_endReason = QString::fromUtf8("Журнал воспроизведен: ") + m_path;
        return false;
    }
    const qint64 wait = m_nextDue - m_clock.elapsed();
    if (wait > 0) {
        // In steps of one read time-out, so that stopping is as quick as with a port.
        QThread::msleep(std::min<qint64>(wait, GPSReadTimeoutMs));
        return true;
    }
    qsizetype end = m_log.indexOf('\n', m_position);
    end = end < 0 ? m_log.size() : end + 1;
    const QByteArray line = m_log.mid(m_position, end - m_position);
    m_position = end;
    bytes += line;
    const qsizetype dollar = line.indexOf('$');
    if (dollar >= 0 && IsNmeaSentence(std::string_view(line.constData() + dollar + 1, size_t(line.size() - dollar - 1)), "RMC"))
        m_nextDue = m_clock.elapsed() + m_intervalMs;
    return true;
}

}  // namespace kartolo
