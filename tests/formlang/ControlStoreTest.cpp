/*
 * Exercises the property stores behind form controls: values go in as description text or as
 * script variants, and come back through the store or the Qt widget. A test builds a small form
 * from a description with TTestForm, fetches a control's store by name, writes with SetText or
 * SetValue, and reads with Get. The bool a write returns tells whether the value was taken, which
 * is not the same as whether it had an effect. Texts lie in the stores in code page 1251, so
 * Cyrillic ones are converted to UTF-8 before they are compared.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "FormTestKit.h"
#include "formlang/ZDGrid.h"
#include "formlang/ZDSpeedButton.h"
#include "script/ScriptFont.h"
#include "script/ScriptStrings.h"

namespace kartolo::test {
namespace {

TEST(ControlStore, CommonPropertiesFromTextAndFromScriptValues)
{
    // Numbers are read from the leading digits of the text: "12px" gives 12 and "px", having none,
    // gives 0. The negative height also ends as 0, not as -30.
    TTestForm form("FORM{TZDBUTTON(Name=\"B\" Left=\"5\" Top=\"12px\" Width=\"px\" Height=\"-30\" Visible=\"False\")}");
    ASSERT_EQ(form.Message, "");
    TZelDesignLib& store = form.Store("B");
    EXPECT_EQ(Number(store, "Left"), 5);
    EXPECT_EQ(Number(store, "top"), 12);
    EXPECT_EQ(Number(store, "Width"), 0);
    EXPECT_EQ(Number(store, "Height"), 0);
    EXPECT_TRUE(Flag(store, "Visible")) << "only \"false\" hides";

    // The word is matched with its letter case: "False" in the description left the button
    // visible, "false" hides it.
    EXPECT_TRUE(store.SetText("Visible", "false"));
    EXPECT_FALSE(Flag(store, "Visible"));
    EXPECT_TRUE(form.Widget("B").isHidden());
    EXPECT_TRUE(store.SetValue("Visible", Variant::Int32(1)));
    EXPECT_TRUE(Flag(store, "Visible"));
    EXPECT_TRUE(store.SetValue("Visible", Variant::Int32(65536)));
    EXPECT_FALSE(Flag(store, "Visible")) << "65536 has no bits in its low 16";
    EXPECT_TRUE(store.SetValue("Enabled", Variant::Bool(false)));
    EXPECT_FALSE(form.Widget("B").isEnabled());
    // The fraction is cut off, not rounded: 80.6 becomes 80, where rounding would give 81.
    EXPECT_TRUE(store.SetValue("Width", Variant::Double(80.6)));
    EXPECT_EQ(form.Widget("B").width(), 80);
    // The leading blank is skipped and the digits end at the "x", so " 17x" gives 17 just as it
    // would in a description.
    EXPECT_TRUE(store.SetValue("Left", Variant::String(u" 17x")));
    EXPECT_EQ(form.Widget("B").x(), 17) << "a string goes the way of text";

    EXPECT_FALSE(store.SetValue("Caption", Variant::Int32(3))) << "texts take strings only";
    EXPECT_FALSE(store.SetText("Font", "00"));
    EXPECT_FALSE(store.SetText("NoSuchProperty", "1"));
    EXPECT_TRUE(store.SetText("onClick", "Run(1)"));
    // Property names are found whatever their letter case: written as "onClick", read as
    // "ONCLICK".
    EXPECT_EQ(Text(store, "ONCLICK"), "Run(1)");
    EXPECT_FALSE(store.SetValue("onClick", Variant::Int32(1)));
    // Asking a button for a property it lacks is no error; the answer is a value of kind Empty.
    EXPECT_EQ(store.Get("Items").Type, TDesignValue::Kind::Empty);
}

TEST(ControlStore, AlignmentsByNameAndNumber)
{
    TTestForm form("FORM{TZDMEMO(Name=\"M\" Align=\"client\")}");
    TZelDesignLib& store = form.Store("M");
    EXPECT_EQ(store.Get("Align").Type, TDesignValue::Kind::Alignment);
    // Names and numbers address the same setting: "client" reads back as 5.
    EXPECT_EQ(Number(store, "Align"), 5);
    EXPECT_FALSE(store.SetText("Align", "Middle"));
    EXPECT_EQ(Number(store, "Align"), 5) << "an unknown name keeps the alignment";
    EXPECT_TRUE(store.SetValue("Align", Variant::Int32(1)));
    EXPECT_EQ(Number(store, "Align"), 1);
    // A number outside the known alignments is refused like an unknown name, and the 1 set just
    // before stays.
    EXPECT_FALSE(store.SetValue("Align", Variant::Int32(9)));
    EXPECT_EQ(Number(store, "Align"), 1);
}

TEST(ControlStore, NamesMustBeIdentifiersUniqueAmongTheirSiblings)
{
    TTestForm form(
        "FORM{TZDLABEL(Name=\"First\") TZDLABEL(Name=\"first\") TZDLABEL(Name=\"9x\")"
        " TZDGROUPBOX(Name=\"G\"){TZDLABEL(Name=\"FIRST\")}}");
    const QList<QWidget*> labels = form.Window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // A refused name does not cost the control its place: three labels and the group box are made.
    // The label inside the box is not counted, because the search takes direct children.
    ASSERT_EQ(labels.size(), 4);
    EXPECT_EQ(labels[0]->objectName(), "First");
    EXPECT_EQ(labels[1]->objectName(), "") << "a duplicate, letter case ignored, is refused";
    EXPECT_EQ(labels[2]->objectName(), "");
    EXPECT_EQ(form.Widget("G").findChild<QWidget*>()->objectName(), "FIRST") << "another parent owns it";
    TZelDesignLib& first = form.Store("First");
    EXPECT_FALSE(first.SetValue("Name", Variant::Int32(1)));
    EXPECT_TRUE(first.SetText("Name", "First")) << "its own name is no duplicate";
    // An empty name is exempt from the duplicate check: two sibling labels are already nameless
    // here and the write still succeeds.
    EXPECT_TRUE(first.SetText("Name", ""));
}

TEST(ControlStore, ListsIndicesAndTexts)
{
    // "Дом\r\nШкола\r\nБольница"
    TTestForm form(
        "FORM{TZDCOMBOBOX(Name=\"C\" Items=\"C4EEEC0D0AD8EAEEEBE00D0AC1EEEBFCEDE8F6E0\")"
        " TZDLISTBOX(Name=\"L\" Items=\"610D0A62\" ItemIndex=\"1\")"
        " TZDEDIT(Name=\"E\" Text=\"секрет\" PasswordChar=\"#!\") TZDEDIT(Name=\"Plain\")"
        " TZDMEMO(Name=\"M\" Items=\"6C696E65310A6C696E6532\")}");
    ASSERT_EQ(form.Message, "");
    TZelDesignLib& combo = form.Store("C");
    IScriptStrings* items = combo.Get("Items").Strings;
    ASSERT_NE(items, nullptr);
    // The hex digits are bytes in code page 1251, split into items at 0D0A. The memo further down
    // is split by 0A alone, so both line ends must work.
    ASSERT_EQ(items->Count(), 3);
    EXPECT_EQ(Cp1251::ToUtf8(items->Get(2)), "Больница");
    EXPECT_EQ(Number(combo, "ItemIndex"), -1) << "a new list has no chosen item";
    // An index is cut to its low 16 bits before use: 0x10002 becomes 2, which picks the third
    // item.
    EXPECT_TRUE(combo.SetValue("ItemIndex", Variant::Int32(0x10002)));
    EXPECT_EQ(static_cast<QComboBox&>(form.Widget("C")).currentText(), "Больница");
    EXPECT_TRUE(combo.SetValue("ItemIndex", Variant::Int32(65535)));
    EXPECT_EQ(Number(combo, "ItemIndex"), -1) << "the low 16 bits, signed";

    TZelDesignLib& list = form.Store("L");
    EXPECT_EQ(Number(list, "ItemIndex"), 1);
    EXPECT_EQ(static_cast<QListWidget&>(form.Widget("L")).currentItem()->text(), "b");
    // The search ignores letter case, so "A" finds the item "a".
    EXPECT_EQ(list.Get("Items").Strings->IndexOf("A"), 0);

    TZelDesignLib& edit = form.Store("E");
    EXPECT_EQ(Text(edit, "Text"), "секрет");
    // One character is kept, so "#!" is stored as "#".
    EXPECT_EQ(edit.Get("PasswordChar").Text, "#");
    EXPECT_EQ(static_cast<QLineEdit&>(form.Widget("E")).echoMode(), QLineEdit::Password);
    // An unset password character reads as one null character, not as an empty string; a length
    // check on the text would therefore mislead.
    EXPECT_EQ(form.Store("Plain").Get("PasswordChar").Text, std::string(1, '\0'));
    EXPECT_TRUE(edit.SetText("PasswordChar", ""));
    EXPECT_EQ(static_cast<QLineEdit&>(form.Widget("E")).echoMode(), QLineEdit::Normal);

    IScriptStrings* lines = form.Store("M").Get("Items").Strings;
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Get(1), "line2");
    // Strings is a live view of the control's lines, not a copy, so what is added through it is
    // counted at once.
    lines->Add("line3");
    EXPECT_EQ(lines->Count(), 3);
}

TEST(ControlStore, FontsFromTheEncodedForm)
{
    // "Arial", colour 0x0000FF, 14 points, style 9 (bold and struck out).
    TTestForm form("FORM{TZDLABEL(Name=\"L\" Caption=\"x\" Font=\"0500000041726961" "6CFF0000000E00000009000000\")}");
    // Layout of the bytes: a four-byte length with the low byte first (05000000 is 5), that many
    // letters, then colour, size and style as four bytes apiece, so 0E000000 is 14.
    IScriptFont* font = form.Store("L").Get("Font").Font;
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Name(), "Arial");
    EXPECT_EQ(font->Size(), 14);
    EXPECT_EQ(font->Color(), 0x0000FF);
    EXPECT_EQ(font->Style(), FontStyle::Bold | FontStyle::StrikeOut);
    const QFont qfont = form.Widget("L").font();
    EXPECT_TRUE(qfont.bold());
    EXPECT_TRUE(qfont.strikeOut());
    EXPECT_FALSE(qfont.italic());
    // The colour carries red in its low byte, the reverse of Qt's order, so 0x0000FF must arrive
    // as full red and not as blue.
    EXPECT_EQ(form.Widget("L").palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // A name length beyond the bytes leaves the font as it was.
    TTestForm damaged("FORM{TZDLABEL(Name=\"L\" Font=\"FF0000004172\")}");
    // The length reads as 255 while two bytes follow it. The label has to end up with the font of
    // a fresh widget.
    EXPECT_EQ(damaged.Widget("L").font(), QWidget().font());
}

TEST(ControlStore, SpeedButtonsStayDownInTheirGroup)
{
    TTestForm form(
        "FORM{TZDSPEEDBUTTON(Name=\"A\" GroupIndex=\"1\" Down=\"true\") TZDSPEEDBUTTON(Name=\"B\" GroupIndex=\"1\")"
        " TZDSPEEDBUTTON(Name=\"Free\" Down=\"true\" Hint=\"Подсказка\" Flat=\"true\")"
        " TZDSPEEDBUTTON(Name=\"Up\" GroupIndex=\"2\" AllowAllUp=\"true\")}");
    auto& a = static_cast<TZDSpeedButton&>(form.Widget("A"));
    auto& b = static_cast<TZDSpeedButton&>(form.Widget("B"));
    EXPECT_TRUE(a.Down());
    EXPECT_FALSE(Flag(form.Store("Free"), "Down")) << "without a group a button cannot stay down";
    EXPECT_EQ(Text(form.Store("Free"), "Hint"), "Подсказка");
    EXPECT_TRUE(Flag(form.Store("Free"), "Flat"));

    b.click();
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(a.Down());
    b.click();
    EXPECT_TRUE(b.Down()) << "a group that does not allow all up keeps one down";
    // The write reports success although nothing changes: B is the one button down in group 1, and
    // that group must keep one.
    EXPECT_TRUE(form.Store("B").SetText("Down", "false"));
    EXPECT_TRUE(b.Down());

    auto& up = static_cast<TZDSpeedButton&>(form.Widget("Up"));
    up.click();
    EXPECT_TRUE(up.Down());
    up.click();
    EXPECT_FALSE(up.Down());
    // Two clicks on B and two on Up make four. The second click on B changed nothing and is still
    // reported, while setting Down through the store reports no click.
    EXPECT_EQ(form.Clicks.size(), 4u);
}

TEST(ControlStore, GridCountsResizeTheCellStore)
{
    TTestForm form("FORM{TZDGRID(Name=\"G\" ColCount=\"2\" RowCount=\"2\" Cells=\"4142\")}");
    ASSERT_EQ(form.Message, "");
    TZelDesignLib& store = form.Store("G");
    TGridCells* cells = store.Get("Cells").GridCells;
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->CellCount(), 4u);
    cells->Cell(0, 0)->Text = "A";
    cells->Cell(1, 0)->Text = "B";
    cells->Cell(0, 1)->Text = "C";
    cells->Cell(1, 1)->Text = "D";
    EXPECT_TRUE(store.SetValue("ColCount", Variant::Int32(3)));
    EXPECT_EQ(cells->ColCount(), 3);
    // Cells are addressed by column, then row, and keep that address when the grid grows: "D"
    // stays at (1, 1) while the new column starts empty.
    EXPECT_EQ(cells->Cell(1, 1)->Text, "D");
    EXPECT_EQ(cells->Cell(2, 1)->Text, "");
    EXPECT_TRUE(store.SetText("RowCount", "1"));
    // Three columns by one row. Dropping the second row takes "C" and "D" with it.
    EXPECT_EQ(cells->CellCount(), 3u);
    EXPECT_EQ(cells->Cell(1, 0)->Text, "B");
    EXPECT_EQ(Number(store, "FixedRows"), 0) << "one row leaves none fixed";
    EXPECT_FALSE(store.SetText("Col", "3")) << "the current cell lies inside the grid";
    // With three columns the valid values run from 0 to 2.
    EXPECT_TRUE(store.SetText("Col", "2"));
    EXPECT_EQ(Number(store, "Col"), 2);
    EXPECT_TRUE(store.SetText("Cells", "x")) << "accepted and ignored";

    // A script that holds the cells keeps them after the grid is gone.
    cells->AddRef();
    // Destroying the window destroys the grid inside it. The reference taken just before is what
    // keeps the cells readable below, and the Release after the check balances it.
    form.Window.reset();
    EXPECT_EQ(cells->Cell(1, 0)->Text, "B");
    cells->Release();
}

}  // namespace
}  // namespace kartolo::test
