#pragma once
// Where the GPS worker's bytes come from: a serial port, gpsd or a recorded
// log.  A source is made and used on the worker's thread only.

#include <QByteArray>
#include <QString>

namespace kartolo {

class TNmeaSource {
public:
    virtual ~TNmeaSource() = default;
    // Empty when open, else the log line that says why not.
    virtual QString Open() = 0;
    // Appends what arrives within about one read time-out (nothing is fine);
    // false once the source has ended, with EndReason() saying why.
    virtual bool Read(QByteArray& bytes) = 0;
    virtual QString EndReason() const = 0;
};

}  // namespace kartolo
