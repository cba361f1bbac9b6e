/*
 * Runs the built viewer as a separate process and judges it from outside: by exit code, error
 * output and the files it leaves. Start launches it with a controlled environment, and DataHome
 * redirects the per-user data folder into a temporary one for the registration tests. One test
 * goes further and lets a D-Bus session bus start the registered viewer by itself.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace kartolo {
namespace {

struct ProgramRun {
    int exitCode = -1;
    QString errors;
};

// Both display variables are removed, so the platform named by the caller finds no screen to
// connect to; extra goes in last and therefore wins over inherited values. A run longer than 60
// seconds fails the calling test. EXPECT is used because ASSERT cannot return from a function with
// a result.
ProgramRun Start(const QStringList& arguments, const QString& platform,
                 const QProcessEnvironment& extra = QProcessEnvironment())
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", platform);
    for (const QString& name : extra.keys()) environment.insert(name, extra.value(name));
    program.setProcessEnvironment(environment);
    program.start(KARTOLO_EXE, arguments);
    EXPECT_TRUE(program.waitForFinished(60000));
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardError())};
}

QProcessEnvironment DataHome(const QString& folder)
{
    QProcessEnvironment environment;
    environment.insert("XDG_DATA_HOME", folder);
    return environment;
}

// Without a display a window could not even be made, so a switch that gets
// its answer proves the program ended before making one.
TEST(ProgramTest, RegistrationWritesTheActivationFileAndRemovalTakesItAway)
{
    QTemporaryDir folder;
    const QString service = folder.filePath("dbus-1/services/Kartolo.ZelKartolo.service");
    for (const char* option : {"/regserver", "-regserver"}) {
        ProgramRun run = Start({option}, "xcb", DataHome(folder.path()));
        EXPECT_EQ(run.exitCode, 0) << option << run.errors.toStdString();
        QFile file(service);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << option;
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains("Name=Kartolo.ZelKartolo\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("Exec=" + QFileInfo(KARTOLO_EXE).canonicalFilePath() + " /Automation\n"))
            << text.toStdString();
    }
    for (const char* option : {"/unregserver", "-unregserver"}) {
        ProgramRun run = Start({option}, "xcb", DataHome(folder.path()));
        // The second spelling finds the file already gone, so exit code 0 here also means that
        // removing nothing counts as success.
        EXPECT_EQ(run.exitCode, 0) << option << run.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(service)) << option;
    }
}

TEST(ProgramTest, ARegistrationThatCannotBeWrittenFailsWithItsReason)
{
    QTemporaryDir folder;
    QFile blocker(folder.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The data home is a regular file, so no folder can be made below it, whatever rights the test
    // runs with.
    ProgramRun run = Start({"/regserver"}, "xcb", DataHome(blocker.fileName()));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains("not registered")) << run.errors.toStdString();
}

// A private bus that knows only this user's activation files: a call to the
// server's name starts the registered viewer, which opens the map it is
// told to and ends when its one client leaves.
TEST(ProgramTest, ARegisteredViewerIsStartedByTheBusAndEndsWhenItsClientLeaves)
{
    QTemporaryDir folder;
    ASSERT_EQ(Start({"/regserver"}, "xcb", DataHome(folder.path())).exitCode, 0);
    // Each gdbus call is a client of its own. After AddRef the script polls about 100 x 0.1
    // seconds, asking the bus and not the viewer whether the name has an owner, since a call to
    // the viewer's name would start it again. Exit code 3 means the viewer stayed.
    const QString script = QStringLiteral(
        "set -e\n"
        "call() { gdbus call --session --timeout 60 --dest Kartolo.ZelKartolo --object-path /ZelKartolo \"$@\"; }\n"
        "call --method Kartolo.IZelKartolo.Open \"$1\"\n"
        "call --method org.freedesktop.DBus.Properties.Get Kartolo.IZelKartolo CurrentPage\n"
        "call --method Kartolo.IUnknown.AddRef\n"
        "for i in $(seq 100); do\n"
        "  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
        "--method org.freedesktop.DBus.NameHasOwner Kartolo.ZelKartolo | grep -q false && exit 0\n"
        "  sleep 0.1\n"
        "done\n"
        "exit 3\n");
    QProcess bus;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_DATA_HOME", folder.path());
    bus.setProcessEnvironment(environment);
    bus.setProcessChannelMode(QProcess::MergedChannels);
    // The second sh becomes $0 of the script, so the map path arrives as $1.
    bus.start("dbus-run-session", {"--", "sh", "-c", script, "sh", KARTOLO_SAMPLES "/demo.zcm"});
    ASSERT_TRUE(bus.waitForFinished(90000));
    const QString output = QString::fromUtf8(bus.readAll());
    EXPECT_EQ(bus.exitCode(), 0) << output.toStdString();
    // gdbus prints the variant of CurrentPage this way: the first page, index 0.
    EXPECT_TRUE(output.contains("(<0>,)")) << output.toStdString();
    EXPECT_EQ(Start({"/unregserver"}, "xcb", DataHome(folder.path())).exitCode, 0);
}

TEST(ProgramTest, ASwitchInCapitalsIsNoSwitchAndTheWindowOpens)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath("window.png");
    ProgramRun run = Start({"/REGSERVER", "--screenshot", picture}, "offscreen");
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // A viewer that had taken the argument for a switch would leave no picture, and an image that
    // could not be read has width 0.
    QImage image(picture);
    EXPECT_GE(image.width(), 536);
    EXPECT_GE(image.height(), 365);
}

}  // namespace
}  // namespace kartolo
