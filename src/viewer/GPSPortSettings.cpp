/*
 * Turns the form's choices into a serial port that is open and configured. GPSPortName reduces a
 * list entry to a bare port name; OpenGPSPort opens the port, maps list positions to Qt's values
 * and applies them.
 */
#include "viewer/GPSPortSettings.h"

#include <QSerialPort>

namespace kartolo {
namespace {

constexpr int MaxPortNameLength = 127;

QSerialPort::Parity ParityOf(int index)
{
    switch (index) {
    case 1: return QSerialPort::EvenParity;
    case 2: return QSerialPort::OddParity;
    case 3: return QSerialPort::MarkParity;
    case 4: return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits StopBitsOf(int index)
{
    switch (index) {
    case 1: return QSerialPort::OneAndHalfStop;
    case 2: return QSerialPort::TwoStop;
    default: return QSerialPort::OneStop;
    }
}

}  // namespace

QString GPSPortName(const QString& listText)
{
    // In "ttyUSB0 (GPS)" the blank is at 7, so seven characters stay; without a blank indexOf
    // gives -1 and the whole text goes on to the length cut.
    const qsizetype blank = listText.indexOf(' ');
    return (blank < 0 ? listText : listText.left(blank)).left(MaxPortNameLength);
}

QString OpenGPSPort(QSerialPort& port, const TGPSPortSettings& settings)
{
    port.setPortName(settings.PortName);
    if (!port.open(QIODevice::ReadWrite)) return QString::fromUtf8("Ошибка открытия порта ") + settings.PortName;
    // The chain stops at the first refusal, so errorString() tells of that setting.
    const bool set = port.setBaudRate(settings.BaudRate) && port.setParity(ParityOf(settings.Parity)) &&
                     port.setDataBits(QSerialPort::DataBits(settings.DataBits)) &&
                     port.setStopBits(StopBitsOf(settings.StopBits));
    if (set) return {};
    // The driver refused a setting (4 data bits, 1.5 stop bits and some
    // rates are not everywhere): reading on would show garbage.
    const QString reason = port.errorString();
    // close() resets the device's error string, which is why the reason is copied before it.
    port.close();
    return QString::fromUtf8("Ошибка настройки порта ") + settings.PortName + ": " + reason;
}

}  // namespace kartolo
