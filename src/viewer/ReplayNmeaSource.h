#pragma once
// A recorded receiver log played back as if a receiver sent it: line by
// line, one RMC sentence per interval (one second, as receivers report), so
// the marker moves at the pace of the trip.

#include <QByteArray>
#include <QElapsedTimer>

#include "viewer/NmeaSource.h"

namespace kartolo {

class TReplayNmeaSource final : public TNmeaSource {
public:
    // The whole log is read at once; a receiver log of a day is a few MB.
    static constexpr qint64 MaxLogBytes = 256 * 1024 * 1024;

    TReplayNmeaSource(QString path, int intervalMs) : m_path(std::move(path)), m_intervalMs(intervalMs) {}

    QString Open() override;
    bool Read(QByteArray& bytes) override;
    QString EndReason() const override { return m_endReason; }

private:
    QString m_path;
    int m_intervalMs;
    QByteArray m_log;
    qsizetype m_position = 0;
    QElapsedTimer m_clock;
    qint64 m_nextDue = 0;
    QString m_endReason;
};

}  // namespace kartolo
