// The message box and the input box, answered by a test driver.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DialogDriver.h"
#include "base/Cp1251.h"

namespace kartolo {
namespace {

using test::Child;
using test::Click;
using test::ScopedDialogDriver;

// An empty button2 asks for a box with one button. That changes what a closed box answers: the
// Escape rows expect 2 where there is a second button and 1 where there is none.
struct AnswerCase {
    const char* name;
    const char* button2;
    std::function<void(QDialog&)> answer;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class MessageBoxAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(MessageBoxAnswers, ResultIsTheButtonPressed)
{
    const AnswerCase& c = GetParam();
    ScopedDialogDriver driver(c.answer);
    // Asserted, not just expected: with no driver in place nothing in this test would answer the
    // box, so the test stops before opening it.
    ASSERT_TRUE(driver.Installed());
    TZelDialogs dialogs = test::BuiltDialogs();
    EXPECT_EQ(dialogs.MsgBox("Caption", "Text", "Yes", c.button2, 0, 0xFFFFFF, "ICONQUESTION"), c.expected);
    // The result alone does not prove that a box was shown, so the driver must also have met
    // exactly one dialog.
    EXPECT_EQ(driver.Dialogs(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MessageBoxAnswers,
    ::testing::Values(
        AnswerCase{"FirstButton", "No", [](QDialog& d) { Click(d, "Button1"); }, 1},
        AnswerCase{"SecondButton", "No", [](QDialog& d) { Click(d, "Button2"); }, 2},
        AnswerCase{"EnterTakesTheFirst", "No", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, 1},
        AnswerCase{"EscapeDeclines", "No", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 2},
        AnswerCase{"LeftOpenDeclines", "No", [](QDialog&) {}, 2},
        AnswerCase{"OneButtonBoxClosedAnswersOne", "", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 1}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(MessageBox, ShowsTheTextsColoursAndIconItIsGiven)
{
    QString title, text, first, second;
    bool secondVisible = false, iconVisible = false;
    QColor background, foreground;
    // The step runs for both boxes below and overwrites the captured variables, so each group of
    // checks has to follow its own MsgBox call.
    ScopedDialogDriver driver([&](QDialog& d) {
        title = d.windowTitle();
        text = Child<QLabel>(d, "Text")->text();
        foreground = Child<QLabel>(d, "Text")->palette().color(QPalette::WindowText);
        background = d.palette().color(QPalette::Window);
        iconVisible = Child<QLabel>(d, "Icon")->isVisible();
        first = Child<QPushButton>(d, "Button1")->text();
        second = Child<QPushButton>(d, "Button2")->text();
        secondVisible = Child<QPushButton>(d, "Button2")->isVisible();
    });
    TZelDialogs dialogs = test::BuiltDialogs();
    dialogs.MsgBox(Cp1251::FromUtf8("Удаление слоя"), Cp1251::FromUtf8("Удаляется слой, <b>содержащий</b> объекты!"),
                   Cp1251::FromUtf8("Да"), Cp1251::FromUtf8("Нет"), 255, 0x00FF00, "ICONWARNING");
    EXPECT_EQ(title, QString::fromUtf8("Удаление слоя"));
    // The tags must come through as plain characters, neither stripped nor escaped.
    EXPECT_EQ(text, QString::fromUtf8("Удаляется слой, <b>содержащий</b> объекты!"));
    EXPECT_EQ(first, QString::fromUtf8("Да"));
    EXPECT_EQ(second, QString::fromUtf8("Нет"));
    EXPECT_TRUE(secondVisible);
    EXPECT_TRUE(iconVisible);
    // Colours carry red in the lowest byte, so 255 is 0x0000FF and comes out as pure red.
    EXPECT_EQ(foreground, QColor(255, 0, 0));
    EXPECT_EQ(background, QColor(0, 255, 0));

    // The step still reads Button2 and Icon here, so both must exist in a box that does not show
    // them.
    dialogs.MsgBox("Caption", "Text", "OK", "", 0, 0, "");
    EXPECT_FALSE(iconVisible);
    EXPECT_FALSE(secondVisible);
}

TEST(MessageBox, SystemColourBackgroundIsTheButtonFace)
{
    QColor background;
    ScopedDialogDriver driver([&](QDialog& d) { background = d.palette().color(QPalette::Window); });
    // A stand-alone colour for the button face shows that it was looked up: read literally,
    // 0x8000000F would give a red of 15.
    test::ScopedButtonFace face(QColor(1, 2, 3));
    TZelDialogs dialogs = test::BuiltDialogs();
    for (uint32_t colour : {0x8000000Fu, 0xFF00000Fu}) {
        // Both values lie above the largest int32_t, so the setter receives them as negative
        // numbers.
        dialogs.set_FonColor(static_cast<int32_t>(colour));
        // No colours are passed, which leaves the background to the FonColor set above.
        dialogs.MsgBox("Caption", "Text", "");
        EXPECT_EQ(background, QColor(1, 2, 3)) << std::hex << colour;
    }
}

TEST(InputBox, TypedAnswerReturnsOnlyWithTheFirstButton)
{
    QString proposed;
    const char* button = "Button1";
    QString typed = QString::fromUtf8("Новый маршрут");
    // One step serves all the calls: button and typed are captured by reference and changed
    // between them.
    ScopedDialogDriver driver([&](QDialog& d) {
        auto* line = Child<QLineEdit>(d, "Answer");
        proposed = line->text();
        line->selectAll();
        line->insert(typed);  // as typed; QTest types ASCII only
        Click(d, button);
    });
    TZelDialogs dialogs = test::BuiltDialogs();
    std::string answer = Cp1251::FromUtf8("Старое");
    // The string goes both ways: its old content is proposed in the field, and the typed text
    // replaces it when the result is 1.
    EXPECT_EQ(dialogs.InputBox("Caption", "Name:", "", answer), 1);
    EXPECT_EQ(proposed, QString::fromUtf8("Старое"));
    EXPECT_EQ(answer, Cp1251::FromUtf8("Новый маршрут"));

    button = "Button2";
    EXPECT_EQ(dialogs.InputBox("Caption", "Name:", "", answer), 2);
    EXPECT_EQ(answer, Cp1251::FromUtf8("Новый маршрут"));

    // The answer field holds 255 characters and a terminator.
    button = "Button1";
    typed = QString(300, QChar('z'));
    // 45 of the 300 characters are dropped, and the call still answers 1.
    EXPECT_EQ(dialogs.InputBox("Caption", "Name:", "", answer), 1);
    EXPECT_EQ(answer, std::string(255, 'z'));
}

}  // namespace
}  // namespace kartolo
