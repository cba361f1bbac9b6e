#pragma once
// The GPS form of the route window's "GPS" page: it starts and stops polling
// a receiver (a serial port, gpsd or a recorded log), shows the satellites in
// a grid and a sky picture, keeps the receiver's log, and hands each fix to
// the viewer session, which moves the marker, follows the position when
// asked and records the route being laid.

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "viewer/GPSPortSettings.h"
#include "viewer/GPSThread.h"
#include "viewer/core/NmeaLog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTcpSocket;
class QToolButton;

namespace kartolo {

class TGPSSearchThread;
class TSkyView;
class TViewerSession;

class TGPSForm final : public QWidget {
    Q_OBJECT

public:
    explicit TGPSForm(TViewerSession& session, QWidget* parent = nullptr);
    ~TGPSForm() override;

    // Page "Информация".
    QTabWidget* PageControl1 = nullptr;
    QToolButton* StartBtn = nullptr;
    QToolButton* StopBtn = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // follow the position
    QLineEdit* DevVel = nullptr;
    QLineEdit* DevPos = nullptr;
    QLineEdit* DevDir = nullptr;
    QTableWidget* Satelites = nullptr;
    TSkyView* SatSheme = nullptr;
    // Page "Настройки".
    QComboBox* ComNum = nullptr;
    QToolButton* GPSFind = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // clear the log
    QPushButton* ReplayBtn = nullptr;
    QComboBox* BoudRate = nullptr;
    QComboBox* Bits = nullptr;
    QComboBox* Parity = nullptr;
    QComboBox* StopBits = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    void StartBtnClick();
    void StopBtnClick();
    void GPSFindClick();
    void SpeedButton1Click();
    // Asks for a log file and plays it.
    void ReplayBtnClick();
    // Plays a log with one RMC sentence per interval.
    void StartReplay(const QString& path, int intervalMs);

    bool Polling() const { return bool(m_thread); }
    // The receiver search runs (not the plain listing of the ports).
    bool Searching() const { return m_search && m_searchListens; }
    const TNmeaLog& Log() const { return m_log; }
    // Lists the ports of this machine that open, and gpsd when it answers.
    void RefreshPorts();
    // Where gpsd is looked for (localhost:2947 unless told).
    void SetGpsdAddress(const QString& host, quint16 port);
    QString GpsdItemText() const;

signals:
    void PollingEnded();
    void PortsListed();
    void GpsdFound();

private:
    QWidget* BuildInformationPage();
    QWidget* BuildSettingsPage();
    QToolButton* AddButton(const char* name, const QIcon& icon, const char* utf8Hint);
    void ClearSatellites();

    // The form's port settings; none (after the message) when the baud rate
    // is not an integer.
    std::optional<TGPSPortSettings> ReadPortSettings();
    TRecordThresholds ReadThresholds() const;
    void StartPolling(TGPSThread::SourceFactory makeSource);
    void PollingFinished();
    void StartListing(bool listen);
    void ListingFinished();
    void ProbeGpsd();
    void SetIdleButtons(bool idle);

    // What the worker hands over.
    void AddLogLine(const QString& line);
    void ShowFix(const TGPSFix& fix);
    void RecordFix();
    void ShowSatellites(const TSatelliteTable& table);

    TViewerSession& m_session;
    TNmeaLog m_log;
    std::unique_ptr<TGPSThread> m_thread;
    std::unique_ptr<TGPSSearchThread> m_search;
    bool m_searchListens = false;
    QTcpSocket* m_gpsdProbe = nullptr;
    QString m_gpsdHost = "localhost";
    quint16 m_gpsdPort;
    bool m_gpsdAnswered = false;
};

}  // namespace kartolo
