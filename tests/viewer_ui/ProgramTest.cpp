#include <gtest/gtest.h>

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

ProgramRun Start(const QStringList& arguments, const QString& platform)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", platform);
    program.setProcessEnvironment(environment);
    program.start(KARTOLO_EXE, arguments);
    EXPECT_TRUE(program.waitForFinished(60000));
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardError())};
}

// Without a display a window could not even be made, so a switch that gets
// its answer proves the program ended before making one.
TEST(ProgramTest, RegistrationSwitchesEndAtOnceAndSayTheyCannotRegisterYet)
{
    for (const char* option : {"/regserver", "-regserver", "/unregserver", "-unregserver"}) {
        ProgramRun run = Start({option}, "xcb");
        EXPECT_EQ(run.exitCode, 1) << option;
        EXPECT_TRUE(run.errors.contains("not available yet")) << run.errors.toStdString();
    }
}

TEST(ProgramTest, ASwitchInCapitalsIsNoSwitchAndTheWindowOpens)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath("window.png");
    ProgramRun run = Start({"/REGSERVER", "--screenshot", picture}, "offscreen");
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains("not available"));
    QImage image(picture);
    EXPECT_GE(image.width(), 536);
    EXPECT_GE(image.height(), 365);
}

}  // namespace
}  // namespace kartolo
