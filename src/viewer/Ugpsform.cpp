/*
 * Builds the two pages in code and runs the slow work beside them: a polling worker in m_thread
 * and a port listing in m_search. Live polling and replay both hand a source factory to
 * StartPolling, whose handlers carry log lines, fixes and satellites to the widgets and the
 * session until PollingFinished drops the worker. StartListing fills the port list from two
 * independent sides, the search thread and a gpsd probe, which may finish in either order. The two
 * pointers double as state: while one is set, conflicting actions return without doing anything.
 */
#include "viewer/Ugpsform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QTabWidget>
#include <QTableWidget>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/MessagePort.h"
#include "base/NumberText.h"
#include "viewer/GPSGlyphs.h"
#include "viewer/GPSSearchThread.h"
#include "viewer/GpsdNmeaSource.h"
#include "viewer/ReplayNmeaSource.h"
#include "viewer/SerialNmeaSource.h"
#include "viewer/SkyView.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {
namespace {

const char* const BaudRates[] = {"110",   "300",   "600",   "1200",  "2400",  "4800",   "9600",  "14400",
                                 "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
// An index into BaudRates, so it has to follow when a rate is inserted before it.
constexpr int DefaultBaudRate = 5;  // 4800, what NMEA 0183 receivers speak
constexpr int ReplayIntervalMs = 1000;
constexpr int GpsdProbeTimeoutMs = 1500;

QComboBox* AddChoice(QFormLayout& form, const char* name, const char* utf8Label, std::initializer_list<const char*> items,
                     int selected)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    for (const char* item : items) box->addItem(QString::fromUtf8(item));
    // The selection is an index into the items, not a value; ReadPortSettings reads the indexes
    // back, so the order of the items matters.
    box->setCurrentIndex(selected);
    form.addRow(QString::fromUtf8(utf8Label), box);
    return box;
}

QLineEdit* AddThreshold(QGridLayout& grid, int row, const char* name, const char* utf8Label, const char* value,
                        const char* utf8Unit)
{
    auto* edit = new QLineEdit(QString::fromLatin1(value));
    edit->setObjectName(name);
    edit->setFixedWidth(48);
    grid.addWidget(new QLabel(QString::fromUtf8(utf8Label)), row, 0);
    grid.addWidget(edit, row, 1);
    grid.addWidget(new QLabel(QString::fromUtf8(utf8Unit)), row, 2);
    return edit;
}

// A threshold as typed; what is not a number is 0, as it always was.
float ThresholdOf(const QLineEdit& edit)
{
    const std::string text = edit.text().toStdString();
    // A text the first parser refuses gets a second try with a point as the decimal sign; 0 comes
    // out only when both fail.
    std::optional<double> value = TextToFloat(text);
    if (!value) value = ParseDecimal(text, '.');
    return float(value.value_or(0));
}

QStringList SystemPortNames()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) names << info.portName();
    return names;
}

}  // namespace

TGPSForm::TGPSForm(TViewerSession& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_gpsdPort(GpsdDefaultPort)
{
    setObjectName("GPSForm");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->addTab(BuildInformationPage(), QString::fromUtf8("Информация"));
    PageControl1->addTab(BuildSettingsPage(), QString::fromUtf8("Настройки"));
    layout->addWidget(PageControl1);
    // The pages must exist by now: this call uses the grid and the sky picture, and the listing
    // started next reads and refills ComNum when it ends.
    ClearSatellites();
    RefreshPorts();
}

TGPSForm::~TGPSForm()
{
    // The worker must not wait for a window that is going.
    m_thread.reset();
    m_search.reset();
    // PollingFinished will not run for a worker destroyed here, so the session is told directly
    // that polling is over.
    if (m_session.GPSPolling()) m_session.SetGPSPolling(false);
}

QToolButton* TGPSForm::AddButton(const char* name, const QIcon& icon, const char* utf8Hint)
{
    // Made without a parent; the layout the caller adds it to gives it one.
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(icon);
    button->setToolTip(QString::fromUtf8(utf8Hint));
    button->setAutoRaise(true);
    return button;
}

QWidget* TGPSForm::BuildInformationPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* buttons = new QHBoxLayout;
    StartBtn = AddButton("StartBtn", GPSGlyphs::Start(), "Запустить опрос");
    StopBtn = AddButton("StopBtn", GPSGlyphs::Stop(), "Остановить опрос");
    // The idle state, the same as SetIdleButtons(true) sets: nothing runs that could be stopped.
    StopBtn->setEnabled(false);
    connect(StartBtn, &QToolButton::clicked, this, &TGPSForm::StartBtnClick);
    connect(StopBtn, &QToolButton::clicked, this, &TGPSForm::StopBtnClick);
    buttons->addWidget(StartBtn);
    buttons->addWidget(StopBtn);
    CheckBox1 = new QCheckBox(QString::fromUtf8("Следить за положением"));
    CheckBox1->setObjectName("CheckBox1");
    buttons->addWidget(CheckBox1);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto* group = new QGroupBox(QString::fromUtf8("Добавлять точку к маршруту при изменении:"));
    auto* grid = new QGridLayout(group);
    DevVel = AddThreshold(*grid, 0, "DevVel", "Скорости на:", "5", "км/ч");
    DevPos = AddThreshold(*grid, 1, "DevPos", "Координаты на:", "20", "м");
    DevDir = AddThreshold(*grid, 2, "DevDir", "Курса на:", "15", "градусов");
    // The empty fourth column takes the spare width and keeps the fields next to their labels.
    grid->setColumnStretch(3, 1);
    layout->addWidget(group);

    auto* satellites = new QHBoxLayout;
    Satelites = new QTableWidget(1, 2);
    Satelites->setObjectName("Satelites");
    Satelites->setHorizontalHeaderLabels({QString::fromUtf8("Спутник"), QString::fromUtf8("Сигнал")});
    Satelites->verticalHeader()->hide();
    Satelites->verticalHeader()->setDefaultSectionSize(16);
    Satelites->horizontalHeader()->setFixedHeight(18);
    Satelites->setColumnWidth(0, 56);
    Satelites->setColumnWidth(1, 63);
    Satelites->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Satelites->setSelectionMode(QAbstractItemView::NoSelection);
    // The fixed width is both columns, both frame edges and 18 pixels more: 137 plus the frame. It
    // repeats the column widths set above, so they change together.
    Satelites->setFixedWidth(56 + 63 + 2 * Satelites->frameWidth() + 18);
    satellites->addWidget(Satelites);
    SatSheme = new TSkyView;
    satellites->addWidget(SatSheme, 1);
    layout->addLayout(satellites, 1);
    return page;
}

QWidget* TGPSForm::BuildSettingsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* portRow = new QHBoxLayout;
    portRow->addWidget(new QLabel(QString::fromUtf8("Порт GPS:")));
    ComNum = new QComboBox;
    ComNum->setObjectName("ComNum");
    // A device the system does not list (a pseudo-terminal, a bound
    // Bluetooth port) can be typed as its path.
    ComNum->setEditable(true);
    // Typed text stays in the edit field and does not become an entry of the list.
    ComNum->setInsertPolicy(QComboBox::NoInsert);
    portRow->addWidget(ComNum, 1);
    GPSFind = AddButton("GPSFind", GPSGlyphs::Find(), "Поиск GPS приемников");
    SpeedButton1 = AddButton("SpeedButton1", GPSGlyphs::ClearLog(), "Очистить лог");
    connect(GPSFind, &QToolButton::clicked, this, &TGPSForm::GPSFindClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TGPSForm::SpeedButton1Click);
    portRow->addWidget(GPSFind);
    portRow->addWidget(SpeedButton1);
    layout->addLayout(portRow);

    ReplayBtn = new QPushButton(QString::fromUtf8("Воспроизвести NMEA-журнал..."));
    ReplayBtn->setObjectName("ReplayBtn");
    connect(ReplayBtn, &QPushButton::clicked, this, &TGPSForm::ReplayBtnClick);
    layout->addWidget(ReplayBtn);

    auto* group = new QGroupBox(QString::fromUtf8("Параметры порта"));
    auto* form = new QFormLayout(group);
    BoudRate = new QComboBox;
    BoudRate->setObjectName("BoudRate");
    BoudRate->setEditable(true);
    BoudRate->setInsertPolicy(QComboBox::NoInsert);
    for (const char* rate : BaudRates) BoudRate->addItem(rate);
    BoudRate->setCurrentIndex(DefaultBaudRate);
    form->addRow(QString::fromUtf8("Скорость передачи:"), BoudRate);
    // Index 4 selects "8"; the first item is 4 bits, which is why ReadPortSettings adds 4 to the
    // index.
    Bits = AddChoice(*form, "Bits", "Биты данных:", {"4", "5", "6", "7", "8"}, 4);
    Parity = AddChoice(*form, "Parity", "Четность:", {"нет", "четность", "нечетность", "маркер", "пробел"}, 0);
    StopBits = AddChoice(*form, "StopBits", "Стоповые биты:", {"1", "1.5", "2"}, 0);
    layout->addWidget(group);

    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1, 1);
    return page;
}

void TGPSForm::ClearSatellites()
{
    // Removes the items but keeps the header labels; the one remaining row is the blank one
    // ShowSatellites also leaves for an empty table.
    Satelites->clearContents();
    Satelites->setRowCount(1);
    SatSheme->Clear();
}

std::optional<TGPSPortSettings> TGPSForm::ReadPortSettings()
{
    TGPSPortSettings settings;
    settings.PortName = GPSPortName(ComNum->currentText().trimmed());
    // The baud rate box is editable, so its text may be anything; the other settings come from
    // fixed lists and need no check.
    const std::optional<int32_t> baud = ParseInt32(BoudRate->currentText().toStdString());
    if (!baud) {
        ShowMessage(NotAnIntegerText(BoudRate->currentText().toStdString()));
        return std::nullopt;
    }
    settings.BaudRate = *baud;
    settings.Parity = Parity->currentIndex();
    settings.DataBits = Bits->currentIndex() + 4;
    settings.StopBits = StopBits->currentIndex();
    return settings;
}

TRecordThresholds TGPSForm::ReadThresholds() const
{
    // The order is position, speed, course, unlike the order on the page; the defaults give {20,
    // 5, 15}.
    return {ThresholdOf(*DevPos), ThresholdOf(*DevVel), ThresholdOf(*DevDir)};
}

void TGPSForm::StartBtnClick()
{
    // A plain port listing does not block the start, since Searching is true only for the
    // listening search.
    if (Polling() || Searching()) return;
    // The gpsd entry is recognised by its text, so the list and this test must both use
    // GpsdItemText.
    if (ComNum->currentText() == GpsdItemText()) {
        // The factory gets copies, so a later SetGpsdAddress does not touch a source still to be
        // made.
        const QString host = m_gpsdHost;
        const quint16 port = m_gpsdPort;
        StartPolling([host, port] { return std::make_unique<TGpsdNmeaSource>(host, port); });
        return;
    }
    const std::optional<TGPSPortSettings> settings = ReadPortSettings();
    if (!settings) return;
    StartPolling([settings = *settings] { return std::make_unique<TSerialNmeaSource>(settings); });
}

void TGPSForm::StartReplay(const QString& path, int intervalMs)
{
    if (Polling() || Searching()) return;
    StartPolling([path, intervalMs] { return std::make_unique<TReplayNmeaSource>(path, intervalMs); });
}

void TGPSForm::ReplayBtnClick()
{
    const QString path = QFileDialog::getOpenFileName(this, QString::fromUtf8("Воспроизвести NMEA-журнал"), {},
                                                      QString::fromUtf8("Журналы NMEA (*.nmea *.log *.txt);;Все файлы (*)"));
    // A cancelled dialog returns an empty path and nothing starts.
    if (!path.isEmpty()) StartReplay(path, ReplayIntervalMs);
}

void TGPSForm::StartPolling(TGPSThread::SourceFactory makeSource)
{
    SetIdleButtons(false);
    ClearSatellites();
    TGPSThread::Handlers handlers;
    handlers.Log = [this](const QString& line) { AddLogLine(line); };
    handlers.Fix = [this](const TGPSFix& fix) { ShowFix(fix); };
    // The fix is not passed on: RecordFix calls the session without arguments, and ShowFix is what
    // gives the session its position.
    handlers.Record = [this](const TGPSFix&) { RecordFix(); };
    handlers.Satellites = [this](const TSatelliteTable& table) { ShowSatellites(table); };
    // The thresholds are read once, here; editing the fields during polling takes effect at the
    // next start.
    m_thread = std::make_unique<TGPSThread>(std::move(makeSource), ReadThresholds(), std::move(handlers), this);
    // Connected before the start, so that even a worker that ends at once is noticed.
    connect(m_thread.get(), &QThread::finished, this, &TGPSForm::PollingFinished);
    m_session.SetGPSPolling(true);
    m_thread->start();
}

void TGPSForm::StopBtnClick()
{
    // Only asks the workers to end. The buttons change back later, in PollingFinished or
    // ListingFinished.
    if (m_thread) m_thread->Stop();
    if (m_search) m_search->requestInterruption();
}

void TGPSForm::PollingFinished()
{
    // The signal arrives through the event loop, so by then the worker may be gone or another one
    // may be running; neither must be torn down here.
    if (!m_thread || !m_thread->isFinished()) return;
    // Reset before the signal below, so that whoever receives it sees Polling() as false and can
    // start again.
    m_thread.reset();
    SetIdleButtons(true);
    m_session.SetGPSPolling(false);
    emit PollingEnded();
}

void TGPSForm::SetIdleButtons(bool idle)
{
    StartBtn->setEnabled(idle);
    GPSFind->setEnabled(idle);
    ReplayBtn->setEnabled(idle);
    // Stop is the opposite of the other three, so one of the two groups is always disabled.
    StopBtn->setEnabled(!idle);
}

void TGPSForm::GPSFindClick() { StartListing(true); }

void TGPSForm::RefreshPorts() { StartListing(false); }

void TGPSForm::StartListing(bool listen)
{
    // Tests m_search itself and not Searching(), because a plain listing also occupies the only
    // search slot.
    if (Polling() || m_search) return;
    TGPSPortSettings settings;
    if (listen) {
        // Only the listening search needs the port settings. A bad baud rate ends it here, before
        // any button has changed.
        const std::optional<TGPSPortSettings> read = ReadPortSettings();
        if (!read) return;
        settings = *read;
    }
    QStringList names = SystemPortNames();
    // A typed device path is searched too, so it keeps its place in the list.
    if (listen && !settings.PortName.isEmpty() && !names.contains(settings.PortName) &&
        ComNum->currentText() != GpsdItemText())
        names << settings.PortName;
    // Listing only opens and closes the ports: the form stays usable meanwhile.
    m_searchListens = listen;
    // A plain listing leaves the buttons alone, so polling can be started while it runs.
    if (listen) SetIdleButtons(false);
    m_search = std::make_unique<TGPSSearchThread>(names, settings, listen);
    connect(m_search.get(), &QThread::finished, this, &TGPSForm::ListingFinished);
    m_search->start();
    // Runs alongside the search. If gpsd answers first, the probe only notes it and
    // ListingFinished adds the entry; otherwise the probe adds it itself.
    ProbeGpsd();
}

void TGPSForm::ListingFinished()
{
    if (!m_search || !m_search->isFinished()) return;
    // The result has to be taken out before the thread object is destroyed on the next line.
    const QStringList ports = m_search->Result();
    m_search.reset();
    // Saved first, because clearing the list also empties the edit field.
    const QString typed = ComNum->currentText();
    ComNum->clear();
    ComNum->addItems(ports);
    if (m_gpsdAnswered) ComNum->addItem(GpsdItemText());
    ComNum->setCurrentIndex(0);
    // A path typed while the ports were being listed stays.
    if (!m_searchListens && !typed.isEmpty()) ComNum->setEditText(typed);
    // Polling may have started during a plain listing, and then Stop must stay enabled.
    if (!Polling()) SetIdleButtons(true);
    emit PortsListed();
}

void TGPSForm::SetGpsdAddress(const QString& host, quint16 port)
{
    // Only stores the address. The constructor has already probed the default one, so a new
    // address is tried at the next listing.
    m_gpsdHost = host;
    m_gpsdPort = port;
}

// Serves as both the label in the list and the key StartBtnClick compares with; the defaults give
// "gpsd (localhost:2947)".
QString TGPSForm::GpsdItemText() const { return QString("gpsd (%1:%2)").arg(m_gpsdHost).arg(m_gpsdPort); }

void TGPSForm::ProbeGpsd()
{
    // gpsd greets every client with its version; nothing else on the port
    // makes the entry appear.
    m_gpsdAnswered = false;
    // Deleting the old probe also drops its connection and its pending timer, so a late answer
    // cannot count for the new one.
    delete m_gpsdProbe;
    m_gpsdProbe = new QTcpSocket(this);
    QTcpSocket* probe = m_gpsdProbe;
    connect(probe, &QTcpSocket::readyRead, this, [this, probe] {
        // Waits for a whole line, since the greeting may arrive in pieces; more than 4096 bytes
        // without a line end also stops the wait.
        if (probe->bytesAvailable() > 4096 || probe->canReadLine()) {
            const QByteArray greeting = probe->read(4096);
            probe->abort();
            if (!greeting.contains("\"class\":\"VERSION\"")) return;
            m_gpsdAnswered = true;
            // While a search runs the list is about to be rebuilt, so the entry is left to
            // ListingFinished; findText prevents a second copy.
            if (!m_search && ComNum->findText(GpsdItemText()) < 0) ComNum->addItem(GpsdItemText());
            emit GpsdFound();
        }
    });
    // With the probe as its context the timer dies with it. It bounds both the connecting and the
    // wait for a greeting to 1500 ms.
    QTimer::singleShot(GpsdProbeTimeoutMs, probe, [probe] { probe->abort(); });
    probe->connectToHost(m_gpsdHost, m_gpsdPort);
}

void TGPSForm::SpeedButton1Click()
{
    m_log.Clear();
    Memo1->clear();
}

void TGPSForm::AddLogLine(const QString& line)
{
    // When Add returns true the memo is emptied too, and the new line becomes its first.
    if (m_log.Add(line.toStdString())) Memo1->clear();
    Memo1->appendPlainText(line);
}

void TGPSForm::ShowFix(const TGPSFix& fix)
{
    // The position is set before following, so that the view moves to this fix and not to the
    // previous one.
    m_session.SetGPSPosition({fix.Latitude, fix.Longitude, fix.Speed, fix.Course});
    m_session.FollowGPSPosition(CheckBox1->isChecked());
}

void TGPSForm::RecordFix() { m_session.RecordGPSPosition(); }

void TGPSForm::ShowSatellites(const TSatelliteTable& table)
{
    // An empty table still shows one row; Row(1) then gives no satellite and both cells are
    // blanked.
    const int rows = std::max(table.RowCount(), 1);
    Satelites->setRowCount(rows);
    for (int row = 1; row <= rows; ++row) {
        const TSatellite* satellite = table.Row(row);
        for (int column = 0; column < 2; ++column) {
            const QString text =
                satellite ? QString::fromStdString(column == 0 ? satellite->Number : satellite->Signal) : QString();
            // The satellite table counts rows from 1 and the widget from 0. Existing items are
            // reused, and a missing one is created and then owned by the widget.
            QTableWidgetItem* item = Satelites->item(row - 1, column);
            if (!item) Satelites->setItem(row - 1, column, item = new QTableWidgetItem);
            item->setText(text);
        }
    }
    SatSheme->Draw(table.Satellites());
}

}  // namespace kartolo
