/*
 * Drives the settings dialog against a real session, a stub host and an in-memory document,
 * without a user at the screen. The record tests put a settings record into the session, let the
 * dialog fill its controls, edit or check them, close it with one of two buttons and then look at
 * what the session holds. The symbol file tests call the button handlers directly, with a replaced
 * file chooser and, where messages matter, a driver that presses the message buttons. Files go to
 * a temporary folder made for the running test. The environment variable and number format are
 * process-wide, so they are set before the dialog exists and put back after it is gone.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cerrno>

#include <algorithm>

#include "base/Cp1251.h"
#include "base/FileIO.h"
#include "base/FormatSettings.h"
#include "model/MapDocument.h"
#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "support/StubViewerHost.h"
#include "support/qt/DialogDriver.h"
#include "viewer/Usetting.h"
#include "viewer/core/ProxyPassword.h"
#include "viewer/core/SymbolFiles.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {
namespace {

// Gives each new mark exactly one figure, so a later figure count of 2 can only come from other
// data. The 10 + i argument keeps the marks different from one another: three marks get 10, 11 and
// 12.
void AddMarks(TMapMarks& marks, int count)
{
    for (int i = 0; i < count; ++i) marks.Item(marks.Add())->AddFigure(0, 0, 0, 10 + i, 10, 0, 0, 0, 0, 0, 0xFF, 1);
}

class SettingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path of this folder is used just below, so an invalid one has to stop the test here.
        ASSERT_TRUE(dir.isValid());
        // The key file goes to this test's folder, never the user's.
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        // The comma as decimal separator is what makes the coefficient 1.5 appear as "1,5" in the
        // edit fields, and "0,75" readable on the way back.
        FormatSettings::Set(FormatSettings{',', "dd.mm.yyyy", "hh:nn:ss"});
        host.document = &doc;
        session.SetHost(&host);
        dialog = std::make_unique<TSetting>(session);
        // With no library to load, a question is answered as declined instead of waiting for a
        // click. A test that needs real messages sets another folder itself.
        dialog->Dialogs().SetLibraryFolder("/nonexistent");
    }
    void TearDown() override
    {
        // The dialog goes first, while the session it was built on and the format settings it was
        // created under are still in place.
        dialog.reset();
        FormatSettings::Set(FormatSettings{});
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    // Fill, let `edit` change the controls, then close with a button.
    bool Run(const std::function<void()>& edit, bool ok)
    {
        // Filling on each run overwrites whatever an earlier run left in the controls, so one
        // dialog can serve several runs in a test.
        dialog->Fill();
        edit();
        (ok ? dialog->Button1 : dialog->Button2)->click();
        // The tests expect true after Button1 and false after Button2. Finish comes after the
        // click because the click decides which way the dialog was closed.
        return dialog->Finish();
    }

    QTemporaryDir dir;
    QByteArray oldConfig;
    TMapDocument doc;
    test::StubViewerHost host;
    TViewerSession session;
    // Declared last, so it would be destroyed before the session, host and document even if
    // TearDown had not released it.
    std::unique_ptr<TSetting> dialog;
};

TEST_F(SettingTest, CaptionPagesAndTheHiddenOnes)
{
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Настройки"));
    QStringList tabs;
    // The tab texts cover all five pages, including the two that PageVisible reports as hidden
    // below, so page indexes do not shift when a page is hidden.
    for (int i = 0; i < dialog->PageControl1->count(); ++i) tabs << dialog->PageControl1->tabText(i);
    EXPECT_EQ(tabs.join("|"), QString::fromUtf8("Общие|Интерфейс|Распознание объектов|Графика|Google"));
    EXPECT_TRUE(dialog->PageVisible(TSetting::General));
    EXPECT_TRUE(dialog->PageVisible(TSetting::Interface));
    EXPECT_FALSE(dialog->PageVisible(TSetting::Recognition));
    EXPECT_FALSE(dialog->PageVisible(TSetting::Graphics));
    EXPECT_TRUE(dialog->PageVisible(TSetting::Google));  // the main window hides it
    EXPECT_FALSE(dialog->BitBtn4->isEnabled());
    EXPECT_EQ(dialog->TrackBar2->maximum(), 100);
}

// One case of the round trip: the values put into the record, the scaling button that must light
// up for them, and the scaling mode expected after saving.
struct RecordRow {
    const char* name;
    bool directDraw;
    int32_t scaling;
    int32_t grid, cursor;
    // A pointer to a member, because the table is written without reference to a particular
    // dialog; it is applied to the fixture's dialog inside the loop.
    QRadioButton* TSetting::*shown;
    // Differs from scaling when the record holds a mode that no button stands for. Such a mode
    // shows RadioButton1 and is saved as that button's mode, so 77 comes back as 3.
    int32_t saved;
};

TEST_F(SettingTest, EveryControlIsFilledFromTheRecordAndWrittenBack)
{
    // The rows also cover out-of-range flags: a grid mode of 5 counts as set and is saved as 1.
    const RecordRow rows[] = {
        {"new record", false, 0, 0, 0, &TSetting::RadioButton1, ViewerSettings::ColorOnColor},
        {"black on white", true, 1, 1, 0, &TSetting::RadioButton2, 1},
        {"white on black", false, 2, 0, 1, &TSetting::RadioButton3, 2},
        {"half tone", false, 4, 1, 1, &TSetting::RadioButton4, 4},
        {"colour on colour", false, 3, 0, 0, &TSetting::RadioButton1, 3},
        {"unknown", false, 77, 5, 0, &TSetting::RadioButton1, 3},
    };
    for (const RecordRow& row : rows) {
        SCOPED_TRACE(row.name);
        ViewerSettings s;
        s.SetUseDirectDraw(row.directDraw);
        s.SetScalingMode(row.scaling);
        s.SetGridCoordMode(row.grid);
        s.SetCursorCoordMode(row.cursor);
        s.SetMapSymbolFile(Cp1251::FromUtf8("значки.mrk"));
        s.SetNetworkSymbolFile("comm.mrk");
        s.SetTileCacheFolder("/var/cache/tiles");
        // Both coefficients are exact in binary floating point, so their texts have no rounding
        // tail to allow for.
        s.SetLatitudeCoefficient(1.5f);
        s.SetLongitudeCoefficient(-2.25f);
        s.SetDownloadMissingTiles(true);
        s.SetProxyAddress("proxy.local");
        s.SetProxyPort(3128);
        s.SetProxyUser("user");
        session.SetSettings(s);

        // The checks sit in the edit step because that is the moment between filling and closing,
        // when the controls show the record.
        EXPECT_TRUE(Run(
            [&] {
                EXPECT_EQ(dialog->Acsel->isChecked(), row.directDraw);
                // isHidden looks at the group's own hidden flag, so the check does not depend on
                // the dialog being on screen, as isVisible would.
                EXPECT_EQ(dialog->ScalingGroup->isHidden(), row.directDraw);
                EXPECT_TRUE(((*dialog).*row.shown)->isChecked());
                EXPECT_EQ(dialog->GCRound->isChecked(), row.grid != 0);
                EXPECT_EQ(dialog->CCLine->isChecked(), row.cursor == 0);
                EXPECT_EQ(dialog->MarkFile->text(), QString::fromUtf8("значки.mrk"));
                EXPECT_EQ(dialog->CommFile->text(), "comm.mrk");
                EXPECT_EQ(dialog->GCashe->text(), "/var/cache/tiles");
                EXPECT_EQ(dialog->GKLat->text(), "1,5");
                EXPECT_EQ(dialog->GKLon->text(), "-2,25");
                EXPECT_TRUE(dialog->GDownload->isChecked());
                EXPECT_EQ(dialog->GProxy->text(), "proxy.local");
                EXPECT_EQ(dialog->GPort->value(), 3128);
                EXPECT_EQ(dialog->GProxyUser->text(), "user");
                // The only edit in the run. Everything else must survive saving just because it
                // was filled in correctly, while the latitude goes from 1.5 to 0.75.
                dialog->GKLat->setText("0,75");
            },
            true));
        const ViewerSettings& after = session.Settings();
        EXPECT_EQ(after.ScalingMode(), row.saved);
        EXPECT_EQ(after.UseDirectDraw(), row.directDraw);
        EXPECT_EQ(after.GridCoordMode(), row.grid != 0 ? 1 : 0);
        EXPECT_EQ(after.CursorCoordMode(), row.cursor != 0 ? 1 : 0);
        EXPECT_EQ(after.MapSymbolFile(), Cp1251::FromUtf8("значки.mrk"));
        EXPECT_FLOAT_EQ(after.LatitudeCoefficient(), 0.75f);
        EXPECT_FLOAT_EQ(after.LongitudeCoefficient(), -2.25f);
        EXPECT_EQ(after.ProxyPort(), 3128);
        EXPECT_EQ(after.ProxyAddress(), "proxy.local");
    }
}

TEST_F(SettingTest, CancelAfterEditsOnEveryPageChangesNothing)
{
    session.SetSettings(ViewerSettings::Defaults());
    const auto before = session.Settings().Bytes();
    int notified = 0;
    // Subscribed after SetSettings, so the preparation is not counted. The comparison adds 1 for a
    // settings change and 0 for other kinds.
    session.Subscribe([&notified](TSessionChange c) { notified += c == TSessionChange::Settings; });
    EXPECT_FALSE(Run(
        [&] {
            dialog->MarkFile->setText("x.mrk");
            dialog->CommFile->setText("y.mrk");
            dialog->GCRound->setChecked(true);
            dialog->CCRound->setChecked(true);
            dialog->TrackBar1->setValue(50);
            // click() also emits the clicked signal, which setChecked does not, so a handler tied
            // to the click takes part in the cancelled edit.
            dialog->Acsel->click();
            dialog->RadioButton4->setChecked(true);
            dialog->GKLat->setText("9");
            dialog->GCashe->setText("/elsewhere");
            dialog->GDownload->setChecked(true);
            dialog->GProxy->setText("p");
            dialog->GPort->setValue(1);
            dialog->GProxyPass->setText("pw");
            dialog->GPPS->setChecked(true);
        },
        false));
    EXPECT_EQ(session.Settings().Bytes(), before);
    EXPECT_EQ(notified, 0);
}

TEST_F(SettingTest, TextsAreCutToTheirFieldsInRecordBytesAndBadNumbersKeepTheOldValue)
{
    ViewerSettings s;
    // A non-zero start value tells "kept" from "reset": the empty longitude text must leave 4,
    // while the latitude, never set here, stays at 0 after "abc".
    s.SetLongitudeCoefficient(4.0f);
    session.SetSettings(s);
    const QString latin(300, QChar('a'));
    // This letter takes two bytes in UTF-8 but one in the record, so a limit counted in UTF-8
    // bytes would cut the text at about half the expected length.
    const QString cyrillic = QString::fromUtf8("ж").repeated(300);
    ASSERT_TRUE(Run(
        [&] {
            dialog->MarkFile->setText(latin);
            dialog->CommFile->setText(cyrillic);
            dialog->GKLat->setText("abc");
            dialog->GKLon->setText("");
        },
        true));
    const ViewerSettings& after = session.Settings();
    EXPECT_EQ(after.MapSymbolFile(), std::string(255, 'a'));
    // 255 letters, one byte each in the record's code page (510 in UTF-8).
    EXPECT_EQ(after.NetworkSymbolFile(), std::string(255, char(0xE6)));
    EXPECT_FLOAT_EQ(after.LatitudeCoefficient(), 0.0f);
    EXPECT_FLOAT_EQ(after.LongitudeCoefficient(), 4.0f);
}

TEST_F(SettingTest, ThePasswordIsKeptSealedAndOnlyWhenAsked)
{
    const std::string recordPath = dir.filePath("Kartolo.ini").toStdString();
    ASSERT_TRUE(Run(
        [&] {
            dialog->GProxyPass->setText(QString::fromUtf8("пароль-42"));
            dialog->GPPS->setChecked(true);
        },
        true));
    ASSERT_TRUE(session.Settings().Save(recordPath));
    const std::vector<uint8_t> disk = *ReadWholeFile(recordPath);
    // Three searches, since the text could leak in either encoding: the whole password in the
    // record's code page, the ASCII tail that is the same in both, and the Cyrillic part in UTF-8.
    for (const std::string& piece : {Cp1251::FromUtf8("пароль-42"), std::string("-42"), std::string("пароль")})
        EXPECT_EQ(std::search(disk.begin(), disk.end(), piece.begin(), piece.end()), disk.end()) << piece;
    EXPECT_TRUE(ProxyPassword::IsSealed(session.Settings().ProxyPasswordField()));
    struct stat st {};
    ASSERT_EQ(::stat(ProxyPassword::KeyPath().c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries. What remains must be read and
    // write for the owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A restart reads it back and shows it for the edit.
    session.SetSettings(ViewerSettings::Load(recordPath));
    Run([&] { EXPECT_EQ(dialog->GProxyPass->text(), QString::fromUtf8("пароль-42")); }, false);
    EXPECT_TRUE(dialog->GProxyPass->text().isEmpty());  // not kept in the closed window

    // Not asked to keep it: zeros.
    ASSERT_TRUE(Run([&] { dialog->GPPS->setChecked(false); }, true));
    EXPECT_EQ(session.Settings().ProxyPasswordField(), TPasswordField{});
}

TEST_F(SettingTest, OlderPlainPasswordsShowAndForeignOnesShowEmpty)
{
    ViewerSettings s;
    // Starts as all zeros, so the six copied letters are followed by zeros that mark the end of
    // the text.
    TPasswordField plain{};
    std::copy_n("legacy", 6, plain.begin());
    s.SetProxyPasswordField(plain);
    session.SetSettings(s);
    Run([&] { EXPECT_EQ(dialog->GProxyPass->text(), "legacy"); }, false);

    TPasswordKey other;
    other.fill(0x5A);
    // Sealed under a key other than the one the dialog uses, so it cannot be opened. The field
    // must then show nothing rather than the sealed bytes.
    s.SetProxyPasswordField(*ProxyPassword::Seal("theirs", other));
    session.SetSettings(s);
    Run([&] { EXPECT_EQ(dialog->GProxyPass->text(), ""); }, false);
}

TEST_F(SettingTest, NetworkSymbolsAreReplacedOnlyAfterTheQuestionAndOnlyWithEnoughSymbols)
{
    AddMarks(*doc.CommMarks(), 3);
    TMapDocument equal, fewer;
    AddMarks(*equal.CommMarks(), 3);
    // The second figure on the first mark is the sign of a replacement: the document's own mark
    // has one figure, the one from this file has two.
    equal.CommMarks()->Item(0)->AddFigure(0, 0, 0, 99, 99, 0, 0, 0, 0, 0, 0xFF, 1);
    AddMarks(*fewer.CommMarks(), 2);
    const QString equalFile = dir.filePath("equal.mrk"), fewerFile = dir.filePath("fewer");
    ASSERT_TRUE(WriteFileAtomically(equalFile.toStdString(), NetworkSymbolFileBytes(equal)));
    ASSERT_TRUE(WriteFileAtomically((fewerFile + ".mrk").toStdString(), NetworkSymbolFileBytes(fewer)));
    QString chosen;
    // Captures the variable by reference, so assigning to chosen later redirects the next click
    // without installing a new function.
    dialog->AskSymbolFile = [&chosen](bool) { return chosen; };

    // Without the dialog library the question counts as declined.
    chosen = equalFile;
    dialog->BitBtn1Click();
    EXPECT_EQ(doc.CommMarks()->Item(0)->FiguresCount(), 1);

    const std::string folder = test::TestDialogLibraryFolder();
    dialog->Dialogs().SetLibraryFolder(folder);
    test::LibraryDialogDriver driver(folder, [](QDialog& d) {
        // Accepts whatever message appears; the driver still records its caption and text for the
        // checks below.
        if (auto* ok = d.findChild<QPushButton*>("Button1")) ok->click();
    });
    ASSERT_TRUE(driver.Installed());
    dialog->BitBtn1Click();
    EXPECT_EQ(doc.CommMarks()->Item(0)->FiguresCount(), 2);
    EXPECT_EQ(host.repaints, 1);

    chosen = fewerFile;  // ".mrk" is added
    dialog->BitBtn1Click();
    // One dialog for the accepted question and one for the refusal: a file with 2 marks against 3
    // in use is turned down without asking first. The assertion also guards the indexing that
    // follows.
    ASSERT_EQ(driver.Dialogs(), 2);
    EXPECT_EQ(driver.captions[0], QString::fromUtf8("Внимание"));
    EXPECT_EQ(driver.texts[0], QString::fromUtf8("После замены значков изменится отображение всех сложных "
                                                 "коммуникационных объектов. Продолжить?"));
    EXPECT_EQ(driver.texts[1], QString::fromUtf8("Количество значков в выбранном файле меньше чем уже "
                                                 "используется. Такая замена не допускается."));
    EXPECT_EQ(doc.CommMarks()->Count(), 3);
    EXPECT_EQ(doc.CommMarks()->Item(0)->FiguresCount(), 2);

    // Our own warning names the file; the two above keep their fixed texts.
    chosen = dir.filePath("junk.mrk");
    ASSERT_TRUE(WriteFileAtomically(chosen.toStdString(), std::vector<uint8_t>{'j', 'u', 'n', 'k'}));
    dialog->BitBtn1Click();
    // Only one more dialog, so an unreadable file is reported before the replacement question
    // would come up.
    ASSERT_EQ(driver.Dialogs(), 3);
    EXPECT_EQ(driver.texts[2], QString::fromUtf8("Файл «%1» не содержит таблицы значков или повреждён.").arg(chosen));
    EXPECT_EQ(doc.CommMarks()->Count(), 3);
}

TEST_F(SettingTest, SymbolSavesReplaceTheFileWholeOrLeaveTheOldOne)
{
    AddMarks(*doc.CommMarks(), 2);
    QString chosen = dir.filePath("net");
    dialog->AskSymbolFile = [&chosen](bool saving) {
        EXPECT_TRUE(saving);
        return chosen;
    };
    dialog->BitBtn2Click();
    EXPECT_EQ(*ReadWholeFile(dir.filePath("net.mrk").toStdString()), NetworkSymbolFileBytes(doc));
    chosen = dir.filePath("map.mrk");
    dialog->BitBtn3Click();
    EXPECT_EQ(*ReadWholeFile(chosen.toStdString()), MapSymbolFileBytes(doc));

    // A full disk: the old file stays as it was and nothing is left beside it.
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    ASSERT_TRUE(WriteFileAtomically(dir.filePath("old.mrk").toStdString(), old));
    chosen = dir.filePath("old.mrk");
    {
        // The fault lasts only for this block, so the checks after it read the folder under normal
        // conditions.
        ScopedWriteFault full(ENOSPC);
        dialog->BitBtn2Click();
    }
    EXPECT_EQ(*ReadWholeFile(chosen.toStdString()), old);
    // The three files are net.mrk, map.mrk and old.mrk. Hidden files are listed too, so a leftover
    // temporary file with a leading dot would raise the count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

}  // namespace
}  // namespace kartolo
