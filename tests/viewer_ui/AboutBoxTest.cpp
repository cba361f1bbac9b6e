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

// Where a label's text is drawn, in the dialog's pixels: the text alone
// rendered over a colour no text has.
QRect InkOf(QLabel& label, QWidget& dialog)
{
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    label.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != QColor(Qt::magenta).rgb()) ink |= QRect(x, y, 1, 1);
    return ink.translated(label.mapTo(&dialog, QPoint(0, 0)));
}

// With the fonts this machine has: no text runs into another, out of the
// window or over the button, and the window keeps the size it was given.
TEST(AboutBoxTest, NoTwoTextsOfTheBoxOverlap)
{
    const std::string folder = test::TestDialogLibraryFolder();
    std::vector<std::pair<QString, QRect>> inks;
    QRect window, button;
    {
        test::LibraryDialogDriver driver(folder, [&](QDialog& d) {
            window = d.rect();
            if (auto* ok = d.findChild<QWidget*>("CANCELBUTTON_1")) button = ok->geometry();
            for (QLabel* label : d.findChildren<QLabel*>())
                if (!label->text().isEmpty()) inks.emplace_back(label->text(), InkOf(*label, d));
        });
        ASSERT_TRUE(driver.Installed());
        TZelDialogs dialogs;
        dialogs.SetLibraryFolder(folder);
        ShowAboutBox(dialogs);
    }
    EXPECT_EQ(window.size(), QSize(350, 250));
    ASSERT_EQ(inks.size(), 7u);
    for (size_t i = 0; i < inks.size(); ++i) {
        const auto& [text, ink] = inks[i];
        EXPECT_FALSE(ink.isEmpty()) << text.toStdString();
        EXPECT_TRUE(window.contains(ink)) << text.toStdString();
        EXPECT_FALSE(ink.intersects(button)) << text.toStdString();
        for (size_t j = i + 1; j < inks.size(); ++j)
            EXPECT_FALSE(ink.intersects(inks[j].second))
                << text.toStdString() << " runs into " << inks[j].first.toStdString();
    }
}

}  // namespace
}  // namespace kartolo
