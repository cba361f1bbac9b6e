#pragma once
// How the GPS form's port settings reach a serial port, for polling and for
// the receiver search alike.

#include <QString>

#include <cstdint>

class QSerialPort;

namespace kartolo {

// A read asks for bytes and waits at most this long when none come (20 ms
// between bytes, 20 ms per byte, 20 ms more), so stopping never waits long.
inline constexpr int GPSReadTimeoutMs = 40;

struct TGPSPortSettings {
    QString PortName;
    int32_t BaudRate = 4800;
    // Positions of the form's lists: parity 0 none, 1 even, 2 odd, 3 mark,
    // 4 space; stop bits 0 one, 1 one and a half, 2 two.
    int Parity = 0;
    int DataBits = 8;
    int StopBits = 0;
};

// The port's name is cut at its first blank ("ttyUSB0 (GPS)" names ttyUSB0)
// and to 127 characters.
QString GPSPortName(const QString& listText);

// Opens the port for reading and writing, exclusively.  Empty when it is
// open and set up, else the log line that says why not.
QString OpenGPSPort(QSerialPort& port, const TGPSPortSettings& settings);

}  // namespace kartolo
