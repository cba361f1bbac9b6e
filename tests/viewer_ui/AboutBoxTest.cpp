#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPixmap>

#include "dialogs/Tzeldialogs.h"
#include "support/qt/DialogDriver.h"
#include "viewer/AboutDialog.h"
#include "viewer/ToolGlyphs.h"

namespace kartolo {
namespace {

struct Seen {
    QString caption;
    QImage picture;
    QStringList labels;
};

// The library's test build, driven by its test hook.
TEST(AboutBoxTest, TheDialogShowsTheLogoAndTheVersion)
{
    const std::string folder = test::TestDialogLibraryFolder();
    Seen seen;
    {
        test::LibraryDialogDriver driver(folder, [&seen](QDialog& d) {
            seen.caption = d.windowTitle();
            if (auto* image = d.findChild<QLabel*>("IMAGE_0")) seen.picture = image->pixmap().toImage();
            for (QLabel* label : d.findChildren<QLabel*>()) seen.labels << label->text();
        });
        ASSERT_TRUE(driver.Installed());
        TZelDialogs dialogs;
        dialogs.SetLibraryFolder(folder);
        EXPECT_EQ(ShowAboutBox(dialogs), 0);  // closed by the driver, not by a button
    }

    EXPECT_EQ(seen.caption, QString::fromUtf8("О программе Kartolo"));
    const QImage logo = Glyphs::Logotip().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(seen.picture.size(), QSize(100, 200));
    for (QPoint at : {QPoint(0, 0), QPoint(18, 185), QPoint(99, 199), QPoint(40, 130)})
        EXPECT_EQ(seen.picture.pixel(at), logo.pixel(at)) << at.x() << "," << at.y();
    EXPECT_TRUE(seen.labels.contains("Version 1.02 [Build 20080623]"));
    EXPECT_TRUE(seen.labels.contains("Kartolo"));
}

}  // namespace
}  // namespace kartolo
