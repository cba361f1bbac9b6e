// A program of its own, so that nothing has installed a port before it
// looks: it starts from the core's defaults, makes the one install call and
// finds every port of the Qt layer set.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "base/MessagePort.h"
#include "platform/qt/QtPorts.h"
#include "script/Bitmap.h"
#include "script/JpegCodec.h"

namespace kartolo {
namespace {

TEST(QtPorts, OneCallInstallsEveryPortOfTheQtLayer)
{
    ASSERT_FALSE(QtPortsInstalled());
    ASSERT_FALSE(BitmapCanvasFactoryInstalled());

    InstallQtPorts();
    EXPECT_TRUE(QtPortsInstalled());
    EXPECT_TRUE(BitmapCanvasFactoryInstalled());
    // The core's own defaults stay in place: JPEG through libjpeg, and
    // messages on stderr until a program installs its dialog port.
    EXPECT_TRUE(CurrentJpegHooks().Load);
    EXPECT_TRUE(CurrentJpegHooks().Save);
    InstallQtPorts();  // a second call changes nothing
    EXPECT_TRUE(BitmapCanvasFactoryInstalled());
}

}  // namespace
}  // namespace kartolo

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
