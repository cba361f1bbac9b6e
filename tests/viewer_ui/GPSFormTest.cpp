/*
 * Drives the GPS form as a user would, with a receiver played by a pseudo-terminal, a replayed log
 * or a small local gpsd server. Sentences written there reach the form through its worker, and the
 * tests observe the results in the session, the satellite grid, the log and the edited route.
 * Because the worker's results arrive through the event loop, each check of them waits on a
 * condition or a signal first. The last test adds the main window and a whole trip.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <atomic>
#include <chrono>
#include <thread>

#include "model/MapDocument.h"
#include "model/MapPages.h"
#include "support/CapturedMessages.h"
#include "control/Zelcitymap.h"
#include "viewer/SkyView.h"
#include "viewer/Ukartolo.h"
#include "viewer/Ugpsform.h"
#include "viewer/core/ViewerLayers.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {
namespace {

// Binary mode keeps the CR LF line ends as they are in the file. A file that cannot be opened
// gives an empty string.
std::string ReadTestFile(const char* name)
{
    std::ifstream file(std::string(KARTOLO_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Like QTest::qWaitFor without its 10 ms pause between rounds, which would
// make each of the worker's hand-overs wait that long.
bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds whatever the
    // timeout. Events must be processed here, or the worker's results would not reach the form.
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Frames a body as an NMEA sentence. The checksum is the XOR of the characters between $ and *, in
// two upper-case hex digits: for "AB", 0x41 ^ 0x42 = 0x03 gives "$AB*03" and CR LF.
std::string Sentence(const std::string& body)
{
    uint8_t sum = 0;
    for (char c : body) sum ^= uint8_t(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

// A pseudo-terminal: the form opens the slave side as its serial port, the
// test is the receiver on the master side.
class PseudoTerminal {
public:
    // If no terminal can be opened, the name stays empty and both descriptors stay at -1, which
    // the other methods take as closed.
    PseudoTerminal()
    {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) return;
        termios raw{};
        tcgetattr(m_slave, &raw);
        // Raw mode turns off echo, line editing and CR translation; otherwise the line discipline
        // would alter the sentences and send them back to the master.
        cfmakeraw(&raw);
        tcsetattr(m_slave, TCSANOW, &raw);
        m_name = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal()
    {
        CloseMaster();
        if (m_slave >= 0) ::close(m_slave);
    }
    QString Name() const { return m_name; }
    // Succeeds only if the terminal takes all the bytes in one call; a partial write counts as a
    // failure.
    bool Write(const std::string& bytes) const
    {
        return m_master >= 0 && ::write(m_master, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    }
    // Writes as the reader takes it, until done or told to give up.
    void WriteSlowly(const std::string& bytes, const std::atomic<bool>& giveUp) const
    {
        // A full buffer now makes write return at once instead of blocking. A blocked write could
        // not notice giveUp, and the thread that joins this one would hang.
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        size_t written = 0;
        while (written < bytes.size() && !giveUp) {
            const ssize_t n = ::write(m_master, bytes.data() + written, bytes.size() - written);
            // A partial write moves the start forward, so no byte is sent twice. A full buffer is
            // tried again after 5 ms.
            if (n > 0) written += size_t(n);
            else std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // As when the receiver is pulled out: the slave side hangs up.
    void CloseMaster()
    {
        // Setting -1 afterwards lets a test close this end early without the destructor closing
        // the same number again.
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }
    void CloseSlave()
    {
        if (m_slave >= 0) ::close(m_slave);
        m_slave = -1;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_name;
};

// A map of one page with the viewer's layers and a route being laid.
class GPSFormTest : public ::testing::Test {
protected:
    // The members, the form among them, are already built when this body runs. The page has to
    // exist before the viewer layers are added, and the layers before the session opens the map.
    GPSFormTest()
    {
        doc.Pages()->Add();
        AddViewerLayers(*doc.Pages());
        session.MapOpened(*doc.Pages());
        form.resize(300, 420);
        // The ports of the machine are listed beside the window; the pty is typed.
        QSignalSpy listed(&form, &TGPSForm::PortsListed);
        listed.wait(10000);
        form.ComNum->setEditText(pty.Name());
    }
    // A failed assertion leaves a test early, perhaps with the worker still running. Polling is
    // therefore stopped here, while the session and the terminal still exist.
    ~GPSFormTest() override
    {
        if (form.Polling()) {
            form.StopBtnClick();
            QSignalSpy ended(&form, &TGPSForm::PollingEnded);
            ended.wait(5000);
        }
    }

    bool WaitUntilPolling() { return QTest::qWaitFor([&] { return session.GPSPolling(); }, 5000); }
    // The spy is connected before the state is looked at, so an end that comes in between is not
    // missed. A form that is not polling counts as ended at once.
    bool WaitForEnd()
    {
        QSignalSpy ended(&form, &TGPSForm::PollingEnded);
        return !form.Polling() || ended.wait(5000);
    }
    bool LogHas(const QString& text) const { return form.Memo1->toPlainText().contains(text); }
    // A cell without an item reads as empty text, so polling the grid before it is filled is
    // harmless.
    QString Cell(int row, int column) const
    {
        const QTableWidgetItem* item = form.Satelites->item(row, column);
        return item ? item->text() : QString();
    }
    bool Idle() const { return form.StartBtn->isEnabled() && form.GPSFind->isEnabled() && !form.StopBtn->isEnabled(); }

    TMapDocument doc;
    TViewerSession session;
    PseudoTerminal pty;
    // Declared last, so it is built after the session it refers to and destroyed before the
    // session and the terminal.
    TGPSForm form{session};
};

TEST_F(GPSFormTest, StartsIdleWithTheDefaultsOfTheForm)
{
    EXPECT_TRUE(Idle());
    EXPECT_EQ(form.DevVel->text(), "5");
    EXPECT_EQ(form.DevPos->text(), "20");
    EXPECT_EQ(form.DevDir->text(), "15");
    EXPECT_EQ(form.BoudRate->currentText(), "4800");
    EXPECT_EQ(form.Bits->currentText(), "8");
    EXPECT_EQ(form.Parity->currentText(), QString::fromUtf8("нет"));
    EXPECT_EQ(form.StopBits->currentText(), "1");
    EXPECT_EQ(form.Satelites->rowCount(), 1);
    EXPECT_EQ(form.SatSheme->Picture().pixel(50, 50), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(form.StartBtn->toolTip(), QString::fromUtf8("Запустить опрос"));
    EXPECT_EQ(form.GPSFind->toolTip(), QString::fromUtf8("Поиск GPS приемников"));
}

TEST_F(GPSFormTest, AReceiverOnThePortMovesThePositionFillsTheGridAndLaysTheRoute)
{
    ASSERT_FALSE(pty.Name().isEmpty());
    TMapObject* route = session.AddRoute();
    // The accepted positions are laid as vertices on the route under edit, which is why its vertex
    // count serves as the measure below.
    session.SetEditedRoute(route);
    form.StartBtnClick();
    EXPECT_FALSE(form.StartBtn->isEnabled());
    EXPECT_TRUE(form.StopBtn->isEnabled());
    ASSERT_TRUE(WaitUntilPolling());
    QTest::qWait(100);  // the worker opens the port

    ASSERT_TRUE(pty.Write(ReadTestFile("receiver-epoch.nmea")));
    // Row 21 is the last of the 22, so once it shows satellite 80 the grid is complete and can be
    // checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Cell(21, 0) == "80"; }, 5000));
    EXPECT_TRUE(session.HasGPSFix());
    // The sentence has 2240.84105 N, that is 22 + 40.84105 / 60 = 22.680684 degrees. Northern
    // latitudes are negative in the session.
    EXPECT_NEAR(session.GPSPosition().Latitude, -22.680684, 1e-5);
    EXPECT_NEAR(session.GPSPosition().Longitude, 114.045127, 1e-5);
    EXPECT_EQ(form.Satelites->rowCount(), 22);
    EXPECT_EQ(Cell(0, 0), "01");
    EXPECT_EQ(Cell(0, 1), QString::fromUtf8("0 дб"));
    EXPECT_EQ(Cell(16, 0), "69");  // GLONASS after the 16 GPS rows
    EXPECT_EQ(Cell(21, 1), QString::fromUtf8("46 дб"));
    // The sky: satellite 10 (elevation 56, azimuth 178) is a green dot at (50, 74).
    EXPECT_EQ(form.SatSheme->Picture().pixel(50, 74), qRgb(0, 0xFF, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return LogHas("GNGLL,2240.84105,N,11402.70763,E,013300.00,A,D*7C"); }, 5000));
    // Sentences are logged without their leading dollar sign.
    EXPECT_FALSE(LogHas("$"));
    ASSERT_EQ(route->TopsCount(), 1);
    EXPECT_EQ(route->GetTopCoord(0), doc.Pages()->Page(0)->GeoToLinearCoord(session.GPSPosition().Latitude,
                                                                             session.GPSPosition().Longitude));

    // 100 m further south: a second vertex.
    ASSERT_TRUE(pty.Write(Sentence("GNRMC,013301.00,A,2240.89505,N,11402.70763,E,0.007,,220319,,,D")));
    // The latitude differs by 0.054 minutes, about 100 m, well over the default position threshold
    // of 20.
    ASSERT_TRUE(QTest::qWaitFor([&] { return route->TopsCount() == 2; }, 5000));
    // A corrupted sentence is logged as such and moves nothing.
    ASSERT_TRUE(pty.Write("$GNRMC,013302.00,A,2250.89505,N,11402.70763,E,0.007,,220319,,,D*00\r\n"));
    // Waiting for the message proves that the sentence was handled before the vertices are
    // counted. Its position is ten minutes of latitude away, so accepting it would have added a
    // vertex.
    ASSERT_TRUE(QTest::qWaitFor([&] { return LogHas(QString::fromUtf8("Неверная контрольная сумма")); }, 5000));
    EXPECT_EQ(route->TopsCount(), 2);

    form.StopBtnClick();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(session.GPSPolling());
}

// Nothing is ever written to the terminal here, so the worker has to notice the stop without a
// byte arriving to wake it.
TEST_F(GPSFormTest, StopWithoutDataEndsAfterTheCurrentRead)
{
    form.StartBtnClick();
    ASSERT_TRUE(WaitUntilPolling());
    QTest::qWait(100);
    form.StopBtnClick();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(Idle());
}

TEST_F(GPSFormTest, AReceiverPulledOutEndsPolling)
{
    form.StartBtnClick();
    ASSERT_TRUE(WaitUntilPolling());
    QTest::qWait(100);
    ASSERT_TRUE(pty.Write(Sentence("GPRMC,1,A,5545.12,N,03737.5,E,0,0,1")));
    // A fix shows that the port was open and being read before it is taken away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.HasGPSFix(); }, 5000));
    // The test's own slave descriptor goes first, so that closing the master hangs up a port the
    // test no longer holds.
    pty.CloseSlave();
    pty.CloseMaster();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(session.GPSPolling());
    EXPECT_TRUE(LogHas(QString::fromUtf8("закрыт")));
}

TEST_F(GPSFormTest, APortThatDoesNotOpenIsLoggedAndPollingEnds)
{
    form.ComNum->setEditText("/dev/kartolo-no-such-port (GPS)");
    form.StartBtnClick();
    // Stop is not pressed: the failed open has to end the polling and give the buttons back by
    // itself.
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(LogHas(QString::fromUtf8("Ошибка открытия порта /dev/kartolo-no-such-port")));
}

TEST_F(GPSFormTest, ABaudRateThatIsNotANumberStopsTheStart)
{
    // Must exist before the click to collect the message the form puts up.
    test::CapturedMessages messages;
    form.BoudRate->setEditText("48oo");
    form.StartBtnClick();
    // Checked without any waiting, since the bad number has to be found before polling begins.
    EXPECT_FALSE(form.Polling());
    EXPECT_TRUE(Idle());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "«48oo» не является целым числом");
}

TEST_F(GPSFormTest, TheSearchMarksAPortThatSpeaksNmea)
{
    QTimer receiver;
    // The sentence is repeated every 20 ms because the moment the search listens on this port is
    // not known. The timer runs inside the wait for the signal below.
    QObject::connect(&receiver, &QTimer::timeout, [&] { pty.Write(Sentence("GPGGA,1,5545.12,N,03737.5,E,1,8")); });
    receiver.start(20);
    // Connected before the search starts, so its end cannot be missed.
    QSignalSpy listed(&form, &TGPSForm::PortsListed);
    form.GPSFindClick();
    EXPECT_FALSE(form.StartBtn->isEnabled());
    ASSERT_TRUE(listed.wait(60000));
    EXPECT_GE(form.ComNum->findText(pty.Name() + " (GPS)"), 0);
    EXPECT_TRUE(Idle());
}

TEST_F(GPSFormTest, AReplayedLogPlaysThroughAndEnds)
{
    const QString path = QString::fromLocal8Bit(KARTOLO_TEST_DATA) + "/receiver-epoch.nmea";
    form.StartReplay(path, 0);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(session.HasGPSFix());
    EXPECT_EQ(form.Satelites->rowCount(), 22);
    EXPECT_TRUE(LogHas(QString::fromUtf8("Журнал воспроизведен")));
    // The next test counts on these 13 lines for each replay.
    EXPECT_EQ(form.Log().Lines().size(), 13u);
}

TEST_F(GPSFormTest, TheLogKeepsFiftyOneLinesAndIsCleared)
{
    const QString path = QString::fromLocal8Bit(KARTOLO_TEST_DATA) + "/receiver-epoch.nmea";
    // Each replay has to end before the next starts. Three runs leave 39 lines and twelve more
    // make 51, so the last line of the fourth run empties the log and stays there alone.
    for (int run = 0; run < 4; ++run) {
        form.StartReplay(path, 0);
        ASSERT_TRUE(WaitForEnd());
    }
    // 4 × 13 lines: the 52nd found 51 and emptied the log.
    EXPECT_EQ(form.Log().Lines().size(), 1u);
    EXPECT_EQ(form.Memo1->blockCount(), 1);
    form.SpeedButton1Click();
    EXPECT_TRUE(form.Log().Lines().empty());
    EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
}

// gpsd as a client meets it: a greeting, then after ?WATCH its reports and
// the receiver's sentences.
class GpsdStandIn {
public:
    GpsdStandIn()
    {
        // Port 0 lets the system choose a free port, which Port() then reports. The handlers run
        // in the test's own event loop, so the server answers only while the test is waiting.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* client = m_server.nextPendingConnection();
            client->write("{\"class\":\"VERSION\",\"release\":\"3.22\",\"proto_major\":3,\"proto_minor\":14}\n");
            QObject::connect(client, &QTcpSocket::readyRead, [this, client] {
                const QByteArray request = client->readAll();
                // Requests from every connection are gathered in one string, so a test can check
                // all that was ever asked.
                commands += request;
                // The reports and sentences go only to a client that has asked to watch; one that
                // merely connects gets just the greeting.
                if (!request.startsWith("?WATCH=")) return;
                client->write("{\"class\":\"DEVICES\",\"devices\":[{\"class\":\"DEVICE\",\"path\":\"/dev/ttyUSB0\"}]}\n"
                              "{\"class\":\"WATCH\",\"enable\":true,\"json\":false,\"nmea\":true}\n");
                client->write(QByteArray::fromStdString(ReadTestFile("receiver-epoch.nmea")));
            });
        });
    }
    quint16 Port() const { return m_server.serverPort(); }
    QByteArray commands;

private:
    QTcpServer m_server;
};

TEST_F(GPSFormTest, GpsdIsOfferedWhenItAnswersAndPassesTheReceiversSentences)
{
    GpsdStandIn gpsd;
    // The address has to be set before the ports are refreshed, since that is when the form looks
    // for gpsd.
    form.SetGpsdAddress("127.0.0.1", gpsd.Port());
    QSignalSpy found(&form, &TGPSForm::GpsdFound);
    QSignalSpy listed(&form, &TGPSForm::PortsListed);
    form.RefreshPorts();
    // The two signals may come in either order, and wait() sees only new ones. Looking at the
    // count first covers a signal that arrived during the earlier wait.
    ASSERT_TRUE(found.count() > 0 || found.wait(5000));
    ASSERT_TRUE(listed.count() > 0 || listed.wait(10000));
    const int item = form.ComNum->findText(QString("gpsd (127.0.0.1:%1)").arg(gpsd.Port()));
    ASSERT_GE(item, 0);
    form.ComNum->setCurrentIndex(item);
    form.StartBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Satelites->rowCount() == 22 && Cell(21, 0) == "80"; }, 5000));
    // The whole string is compared, so looking for gpsd must send no command and polling must send
    // exactly one.
    EXPECT_EQ(gpsd.commands, "?WATCH={\"enable\":true,\"nmea\":true}\n");
    EXPECT_NEAR(session.GPSPosition().Latitude, -22.680684, 1e-5);
    EXPECT_FALSE(LogHas("class"));  // gpsd's own reports are not the receiver's
}

TEST_F(GPSFormTest, ClosingTheFormWhilePollingEndsTheWorker)
{
    // A second form on the same session, made with new so that the test can delete it in the
    // middle of polling.
    auto* other = new TGPSForm(session);
    other->ComNum->setEditText(pty.Name());
    other->StartBtnClick();
    ASSERT_TRUE(WaitUntilPolling());
    QTest::qWait(100);
    // The receiver talks on while the window goes.
    for (int i = 0; i < 20; ++i) pty.Write(Sentence("GPRMC,1,A,5545.12,N,03737.5,E,0,0,1"));
    delete other;
    // No events are processed after the delete, so the destructor itself has to end the polling
    // before it returns.
    EXPECT_FALSE(session.GPSPolling());
}

// The demo city's trip log on a pseudo-terminal, as a receiver in a car
// crossing the centre: east along a street, then south.
TEST(GPSTripTest, TheMainWindowFollowsTheCarAndTheRouteIsRecorded)
{
    // The settings file goes beside the "executable" folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kartolo-gps-trip-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    TViewerSession session;
    TMap window(session, {std::string(KARTOLO_SAMPLES) + "/demo.zcm"}, folder.string());
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(session.Page());
    TMapObject* route = session.AddRoute();
    session.SetEditedRoute(route);

    PseudoTerminal pty;
    TGPSForm form(session);
    QSignalSpy listed(&form, &TGPSForm::PortsListed);
    listed.wait(10000);
    form.ComNum->setEditText(pty.Name());
    form.CheckBox1->setChecked(true);
    form.StartBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.GPSPolling(); }, 5000));
    QTest::qWait(100);
    EXPECT_FALSE(session.HasGPSFix());
    // More than the terminal buffers: written beside the window, which the
    // worker waits for with every fix.
    const std::string trip = ReadTestFile("demo-trip.nmea");
    // Catches a missing or shortened log, which would otherwise show only as a timeout below.
    ASSERT_GT(trip.size(), 40000u);
    std::atomic<bool> giveUp{false};
    std::thread receiver([&] { pty.WriteSlowly(trip, giveUp); });
    // The last fix is the corner of the trip, (38200, 28300) in map units.
    const bool arrived = WaitFor(
        [&] { return route->TopsCount() > 0 && route->GetTopCoord(route->TopsCount() - 1).Y >= 28290; }, 20000);
    // The writer is released and joined before the assertion. A failed ASSERT returns from the
    // test, and destroying a thread that is still joinable would terminate the program.
    giveUp = true;
    receiver.join();
    ASSERT_TRUE(arrived);
    const TMapPage& page = *window.ZCMMap->Document()->Pages()->CurrentPage();
    const TPoint last = page.GeoToLinearCoord(session.GPSPosition().Latitude, session.GPSPosition().Longitude);
    EXPECT_NEAR(last.X, 38200, 2);
    EXPECT_NEAR(last.Y, 28300, 2);
    // Followed: the car is inside the view, 50 units or more from each edge.
    const TPoint origin = page.GetViewCoord();
    const int32_t s = page.Scale();
    EXPECT_GE(last.X, origin.X + 50);
    // The scale is in percent. With a width of 800 and a scale of 50 the limit is (80000 - 5000) /
    // 50 = 1500 units from the origin, 100 short of the full 80000 / 50 = 1600.
    EXPECT_LE(last.X, origin.X + (100 * window.MapWidth() - 5000) / s);
    EXPECT_GE(last.Y, origin.Y + 50);
    EXPECT_LE(last.Y, origin.Y + (100 * window.MapHeight() - 5000) / s);
    // Recorded by the thresholds: the first fix, then every 20 m or turn, as zcmtool counts them.
    EXPECT_EQ(route->TopsCount(), 91);
    // The first fix is recorded whatever the thresholds are, so vertex 0 is the start of the trip.
    EXPECT_EQ(route->GetTopCoord(0), (TPoint{36900, 27400}));
    form.StopBtnClick();
    QSignalSpy ended(&form, &TGPSForm::PollingEnded);
    ASSERT_TRUE(!form.Polling() || ended.wait(5000));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kartolo
