/*
 * Checks which toolkit language a locale name leads to, and that the installed translations reach
 * a real dialog. The dialog test works on `qApp`, so a QApplication must exist before it runs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

#include "viewer/Translations.h"

namespace kartolo {
namespace {

TEST(Translations, RussianUnlessTheLocaleNamesAnotherLanguage)
{
    EXPECT_EQ(ToolkitLanguage("ru_RU.UTF-8"), "ru");
    EXPECT_EQ(ToolkitLanguage("C"), "ru");
    EXPECT_EQ(ToolkitLanguage("POSIX"), "ru");
    EXPECT_EQ(ToolkitLanguage(""), "ru");
    EXPECT_EQ(ToolkitLanguage("de_DE"), "de");
    EXPECT_EQ(ToolkitLanguage("uk_UA.UTF-8"), "uk");
}

// The open dialog the viewer shows speaks Russian like the rest of it.
TEST(Translations, TheOpenDialogsButtonsAreInRussian)
{
    ASSERT_TRUE(InstallToolkitTranslations(*qApp, "C"));
    QFileDialog dialog(nullptr, QString(), QString(), QString::fromUtf8("Файлы карт (*.zcm)"));
    // Only Qt's own dialog is built from child widgets; with a native one there might be no button
    // box to find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QStringList texts;
    // The ampersand marks the shortcut letter and would spoil the comparison with the plain word.
    for (QAbstractButton* b : buttons->buttons()) texts << b->text().remove('&');
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Отмена"))) << texts.join(", ").toStdString();
    EXPECT_FALSE(texts.contains("Cancel"));
}

}  // namespace
}  // namespace kartolo
