#pragma once
// A receiver on a serial port (USB, serial or Bluetooth serial).

#include <QSerialPort>

#include "viewer/GPSPortSettings.h"
#include "viewer/NmeaSource.h"

namespace kartolo {

class TSerialNmeaSource final : public TNmeaSource {
public:
    explicit TSerialNmeaSource(TGPSPortSettings settings) : m_settings(std::move(settings)) {}

    QString Open() override;
    bool Read(QByteArray& bytes) override;
    QString EndReason() const override { return m_endReason; }

private:
    TGPSPortSettings m_settings;
    QSerialPort m_port;
    QString m_endReason;
};

}  // namespace kartolo
