/*
 * Lays out forms described in source text and compares the resulting child rectangles with
 * hand-computed ones. Top and bottom children take full-width strips first, left and right ones
 * share the height that remains, and the client child gets what is left. Changes of size,
 * visibility, height or alignment must each run the layout again, and a group box does the same
 * within its inner area.
 */
#include <gtest/gtest.h>

#include "FormTestKit.h"
#include "formlang/AlignLayout.h"

namespace kartolo::test {
namespace {

TEST(AlignLayout, ChildrenTakeTheirEdgesInCreationOrder)
{
    // Client and Right are created early on purpose: creation order counts only among children of
    // the same edge. In 200 × 100 the strips 20 + 5 + 10 leave a height of 65, and the sides 30 +
    // 40 leave the client a width of 130.
    TTestForm form(
        "FORM{"
        " TZDLABEL(Name=\"Free\" Left=\"7\" Top=\"8\" Width=\"9\" Height=\"10\")"
        " TZDBUTTON(Name=\"Client\" Align=\"Client\")"
        " TZDLABEL(Name=\"Top1\" Align=\"Top\" Height=\"20\")"
        " TZDLABEL(Name=\"Right\" Align=\"Right\" Width=\"40\")"
        " TZDLABEL(Name=\"Bottom\" Align=\"Bottom\" Height=\"10\")"
        " TZDLABEL(Name=\"Left\" Align=\"Left\" Width=\"30\")"
        " TZDLABEL(Name=\"Top2\" Align=\"Top\" Height=\"5\")"
        " TZDLABEL(Name=\"Custom\" Align=\"Custom\" Left=\"50\" Top=\"60\" Width=\"11\" Height=\"12\")"
        "}",
        false, {200, 100});
    ASSERT_EQ(form.Message, "");
    struct {
        const char* Name;
        QRect Expected;
    } cases[] = {
        {"Top1", {0, 0, 200, 20}},   {"Top2", {0, 20, 200, 5}},   {"Bottom", {0, 90, 200, 10}},
        {"Left", {0, 25, 30, 65}},   {"Right", {160, 25, 40, 65}}, {"Client", {30, 25, 130, 65}},
        {"Free", {7, 8, 9, 10}},     {"Custom", {50, 60, 11, 12}},
    };
    for (const auto& c : cases) EXPECT_EQ(form.Widget(c.Name).geometry(), c.Expected) << c.Name;

    // A new size of the form, a hidden child and a changed height lay out again.
    form.Window->resize(300, 120);
    // Now 300 × 120: the height between the strips is 120 - 25 - 10 = 85, and the right child
    // starts at 300 - 40 = 260.
    EXPECT_EQ(form.Widget("Right").geometry(), QRect(260, 25, 40, 85));
    EXPECT_EQ(form.Widget("Client").geometry(), QRect(30, 25, 230, 85));
    form.Store("Top1").SetText("Visible", "false");
    EXPECT_EQ(form.Widget("Top2").geometry(), QRect(0, 0, 300, 5));
    form.Store("Bottom").SetValue("Height", Variant::Int32(30));
    EXPECT_EQ(form.Widget("Bottom").geometry(), QRect(0, 90, 300, 30));
    // Hiding Top1 freed 20 pixels and Bottom grew by 20, so the client moves up to 5 and keeps its
    // height of 85.
    EXPECT_EQ(form.Widget("Client").geometry(), QRect(30, 5, 230, 85));
    // Moving an aligned child puts it back on its edge.
    form.Store("Left").SetText("Left", "77");
    EXPECT_EQ(form.Widget("Left").x(), 0);
    form.Store("Left").SetText("Align", "None");
    // Set again because the layout had overridden the first 77. Without an edge the child keeps
    // it, and the client widens to 300 - 40 = 260.
    form.Store("Left").SetText("Left", "77");
    EXPECT_EQ(form.Widget("Left").x(), 77);
    EXPECT_EQ(form.Widget("Client").geometry(), QRect(0, 5, 260, 85));
}

TEST(AlignLayout, AGroupBoxSharesOnlyItsInside)
{
    TTestForm form("FORM{TZDGROUPBOX(Name=\"G\" Caption=\"Рамка\" Width=\"200\" Height=\"100\"){TZDMEMO(Name=\"M\" Align=\"Client\")}}");
    QWidget& box = form.Widget("G");
    const QRect inside = TAlignLayout::ClientRect(box);
    // Only a lower bound, since the height of the title depends on style and font.
    EXPECT_GT(inside.top(), 5) << "the title is not covered";
    EXPECT_EQ(form.Widget("M").geometry(), inside);
    box.resize(250, 150);
    EXPECT_EQ(form.Widget("M").geometry(), TAlignLayout::ClientRect(box));
}

}  // namespace
}  // namespace kartolo::test
