/*
 * Feeds whole form descriptions to ParseFormDescription and checks the controls it creates, the
 * pairs it passes on and the message it returns. An empty message means success. Controls go
 * straight into the factory during parsing, so those made before an error stay there, and the
 * error cases count them. Parse converts between UTF-8 and code page 1251 on both sides of the
 * call.
 */
#include <gtest/gtest.h>

#include "base/Cp1251.h"
#include "formlang/core/FormParser.h"
#include "formlang/core/RecordingFactory.h"

namespace kartolo::test {
namespace {

struct TParsed {
    std::string Message;  // UTF-8
    TRecordingFactory Factory;
};

std::unique_ptr<TParsed> Parse(std::string_view utf8)
{
    auto parsed = std::make_unique<TParsed>();
    parsed->Message = Cp1251::ToUtf8(ParseFormDescription(Cp1251::FromUtf8(utf8), parsed->Factory));
    return parsed;
}

// A parent is the index of an earlier control in creation order, or -1 for the form itself. In the
// nested case the label has parent 1, the inner group box, and the button after the braces is back
// at -1.
struct TStructureCase {
    const char* Name;
    const char* Text;
    // Each control as "CLASS@parent".
    std::vector<std::string> Controls;
};

// Each control adds its keyword, parent and a trailing space, and the test builds its expected
// text the same way. One string comparison therefore covers number, order and nesting.
std::string Describe(TRecordingFactory& factory)
{
    std::string text;
    for (auto& control : factory.Controls)
        text += std::string(KeywordOf(control->Class)) + "@" + std::to_string(control->Parent) + " ";
    return text;
}

TEST(FormParser, BuildsTheStructureItDescribes)
{
    // After the form's brace closes, further components are still accepted, but they need a
    // closing brace of their own. The same text without that last brace appears among the error
    // cases below.
    const TStructureCase cases[] = {
        {"form alone", "FORM", {}},
        {"empty braces", "  \r\n\tFORM{}", {}},
        {"text before the brace is ignored", "FORM Окно (x=\"1\") {TZDLABEL()}", {"TZDLABEL@-1"}},
        {"keyword split from its parenthesis", "FORM{TZDLABEL \r\n  (Caption=\"a\")}", {"TZDLABEL@-1"}},
        {"braces and parentheses in a value", "FORM{TZDLABEL(Caption=\"}{()\") TZDBUTTON()}",
         {"TZDLABEL@-1", "TZDBUTTON@-1"}},
        {"nested group boxes, then a sibling",
         "FORM{ TZDGROUPBOX(){ TZDGROUPBOX(){ TZDLABEL() } } TZDBUTTON() }",
         {"TZDGROUPBOX@-1", "TZDGROUPBOX@0", "TZDLABEL@1", "TZDBUTTON@-1"}},
        {"components after the form's brace", "FORM{TZDLABEL()} TZDBUTTON() TZDEDIT()}",
         {"TZDLABEL@-1", "TZDBUTTON@-1", "TZDEDIT@-1"}},
        {"a component right after a nested list", "FORM{TZDGROUPBOX(){TZDLABEL()}TZDMEMO()}",
         {"TZDGROUPBOX@-1", "TZDLABEL@0", "TZDMEMO@-1"}},
    };
    for (const TStructureCase& c : cases) {
        auto parsed = Parse(c.Text);
        EXPECT_EQ(parsed->Message, "") << c.Name;
        std::string expected;
        for (const std::string& control : c.Controls) expected += control + " ";
        EXPECT_EQ(Describe(parsed->Factory), expected) << c.Name;
    }
}

TEST(FormParser, EveryKeywordMakesItsClass)
{
    std::string text = "FORM{";
    // The components are joined with no separator, as the closing parenthesis is enough to end
    // one. Looping up to ZDClassCount brings a newly added class into the test by itself.
    for (int i = 0; i < ZDClassCount; ++i) text += std::string(KeywordOf(TZDClass(i))) + "()";
    auto parsed = Parse(text + "}");
    EXPECT_EQ(parsed->Message, "");
    // Stops here on a wrong count, because the loop below indexes the factory by class number.
    ASSERT_EQ(parsed->Factory.Controls.size(), size_t(ZDClassCount));
    for (int i = 0; i < ZDClassCount; ++i) EXPECT_EQ(parsed->Factory[size_t(i)].Class, TZDClass(i));
}

TEST(FormParser, HandsEveryPairToTheStoreInOrder)
{
    // Pairs need no space between them, as in Left="1"Top="2", and spaces around the equals sign
    // are skipped.
    auto parsed = Parse("FORM{TZDLABEL( Caption = \"a b\"\r\nLeft=\"1\"Top=\"2\", Width=\"3\" caption=\"z\" )}");
    ASSERT_EQ(parsed->Message, "");
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The comma joins the next name, so the store sees ", Width" and ignores it.
    EXPECT_EQ(parsed->Factory[0].Texts,
              (Pairs{{"Caption", "a b"}, {"Left", "1"}, {"Top", "2"}, {", Width", "3"}, {"caption", "z"}}));
    // Names match without regard to case and the last value wins, so the lower-case "caption"
    // overrides "a b".
    EXPECT_EQ(parsed->Factory[0].Text("Caption"), "z");
}

struct TMessageCase {
    const char* Text;
    const char* Message;
    // Controls the factory holds when parsing stops, including the one whose parameters failed.
    size_t ControlsMade;
};

TEST(FormParser, ReportsEachProblemWithItsExcerpt)
{
    // A control is made once its keyword is known and its parenthesis opens. A bad parameter
    // therefore leaves one control, while an unknown keyword adds none. Excerpts stop at 32 bytes,
    // so forty digits are cut after "...8901". They start where reading failed, past any blanks,
    // which leaves the excerpt empty for "Caption=" followed by spaces. Text that merely runs out
    // between pairs or components gets the unexpected-end message instead.
    const TMessageCase cases[] = {
        {"", "Ошибка: Не найдено ключевое слово FORM", 0},
        {"form{}", "Ошибка: Не найдено ключевое слово FORM", 0},
        {"x FORM{}", "Ошибка: Не найдено ключевое слово FORM", 0},
        {"FORM{ TZDLABEL", "Ошибка: Неправильный формат описания кампонента: TZDLABEL ... ", 0},
        {"FORM{ 0123456789012345678901234567890123456789",
         "Ошибка: Неправильный формат описания кампонента: 01234567890123456789012345678901 ... ", 0},
        {"FORM{ tzdlabel()}", "Ошибка: Неизвестное ключевое слово tzdlabel", 0},
        {"FORM{ TZDLABEL() TZDPANEL ()}", "Ошибка: Неизвестное ключевое слово TZDPANEL", 1},
        {"FORM{ TZDLABEL(Caption)}", "Ошибка: Некорректное описание параметров: Caption)} ...", 1},
        {"FORM{ TZDLABEL(Caption= abc)}", "Ошибка: Некорректное описание параметров: abc)} ...", 1},
        {"FORM{ TZDLABEL(Caption=\"abc", "Ошибка: Некорректное описание параметров: abc ...", 1},
        {"FORM{ TZDLABEL(Caption=  ", "Ошибка: Некорректное описание параметров:  ...", 1},
        {"FORM{ TZDLABEL(Caption=\"0123456789012345678901234567890123456789",
         "Ошибка: Некорректное описание параметров: 01234567890123456789012345678901 ...", 1},
        {"FORM{ TZDLABEL(", "Ошибка: Неожиданное окончание описания формы.", 1},
        {"FORM{ TZDLABEL(Caption=\"a\"  ", "Ошибка: Неожиданное окончание описания формы.", 1},
        {"FORM{ TZDLABEL()", "Ошибка: Неожиданное окончание описания формы.", 1},
        {"FORM{TZDLABEL()} TZDBUTTON() TZDEDIT()", "Ошибка: Неожиданное окончание описания формы.", 3},
        {"FORM{ TZDGROUPBOX(){ TZDLABEL() TZDEDIT(", "Ошибка: Неожиданное окончание описания формы.", 3},
    };
    for (const TMessageCase& c : cases) {
        auto parsed = Parse(c.Text);
        // The whole message is compared, including the spacing around the dots, which differs
        // between component and parameter errors.
        EXPECT_EQ(parsed->Message, c.Message) << c.Text;
        EXPECT_EQ(parsed->Factory.Controls.size(), c.ControlsMade) << c.Text;
    }
}

TEST(FormParser, ExcerptsCountBytesOfTheCodePage)
{
    // Cyrillic letters are one byte each in the description.
    auto parsed = Parse("FORM{ ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ");
    // The limit of 32 bytes keeps 32 letters here. Counted in UTF-8, where each of these letters
    // takes two bytes, it would keep only 16.
    EXPECT_EQ(parsed->Message, "Ошибка: Неправильный формат описания кампонента: ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ ... ");
}

}  // namespace
}  // namespace kartolo::test
