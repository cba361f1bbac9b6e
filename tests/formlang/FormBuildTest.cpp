/*
 * Builds whole forms from descriptions and checks the widgets, the click reports, and the JSON
 * tree and picture that the form command writes. The build test and the command test share one
 * long description, so both rely on the order of its controls. Its pictures are made in memory as
 * BMP bytes and embedded as hex digits. The command test goes through temporary files, because a
 * request names its description and its picture by path.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest/QTest>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Commands.h"
#include "FormTestKit.h"
#include "formlang/ZDImage.h"
#include "script/Bitmap.h"
#include "script/BmpCodec.h"
#include "support/MapFixtures.h"

namespace kartolo::test {
namespace {

// Writes two upper-case digits per byte, high half first: 0x4D becomes "4D". That is the form in
// which a description carries binary values.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes) text += {digits[b >> 4], digits[b & 15]};
    return text;
}

// Gives a BMP of the wanted size with one red pixel in its top-left corner; colours here hold red
// in the low byte.
std::string PictureHex(int w, int h)
{
    TBitmap bitmap(w, h);
    bitmap.SetPixel(0, 0, 0x0000FF);
    return Hex(WriteBmp(bitmap));
}

// Every keyword once, nested one level, with a pair joined by a comma.
std::string EveryKeyword()
{
    // The order of the top-level controls is relied on elsewhere: the command test finds Box at
    // index 1, Grid at 8 and Image at 9. Insert new controls at the end or adjust those indices
    // and the count of 10.
    return "FORM Проверка {\n"
           " TZDLABEL(Name=\"Title\" Caption=\"Заголовок\" WordWrap=\"false\" Left=\"1\", Top=\"50\")\n"
           " TZDGROUPBOX(Name=\"Box\" Caption=\"Группа\" Left=\"0\" Top=\"30\" Width=\"180\" Height=\"120\") {\n"
           "  TZDCHECKBOX(Name=\"Check\" Caption=\"Флажок\" Checked=\"true\" Top=\"20\")\n"
           "  TZDRADIOBUTTON(Name=\"Radio\" Caption=\"Кнопка\" Checked=\"TRUE\" Top=\"40\")\n"
           "  TZDCOMBOBOX(Name=\"Combo\" Top=\"60\")\n"
           " }\n"
           " TZDBUTTON(Name=\"Go\" Caption=\"Пуск\" onClick=\"Go()\" Left=\"200\")\n"
           " TZDEDIT(Name=\"Edit\" Text=\"текст\")\n"
           " TZDMEMO(Name=\"Memo\")\n"
           " TZDLISTBOX(Name=\"List\")\n"
           " TZDACTIVEX(Name=\"Ax\")\n"
           " TZDSPEEDBUTTON(Name=\"Speed\" Glyph=\"" + PictureHex(16, 16) + "\")\n"
           " TZDGRID(Name=\"Grid\" ColCount=\"3\" RowCount=\"2\")\n"
           " TZDIMAGE(Name=\"Image\" AutoSize=\"true\" Center=\"true\" Bitmap=\"" + PictureHex(30, 20) + "\")\n"
           "}";
}

TEST(FormBuild, ADescriptionWithEveryKeywordBuildsItsControls)
{
    TTestForm form(EveryKeyword());
    ASSERT_EQ(form.Message, "");
    // Thirteen controls are described, three of them inside Box, which leaves ten directly on the
    // window.
    EXPECT_EQ(form.Window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 10);
    EXPECT_EQ(Text(form.Store("Title"), "Caption"), "Заголовок");
    EXPECT_EQ(form.Widget("Title").x(), 1);
    EXPECT_NE(form.Widget("Title").y(), 50) << "the pair after the comma is ignored";
    EXPECT_EQ(form.Widget("Check").parentWidget(), &form.Widget("Box"));
    EXPECT_TRUE(Flag(form.Store("Check"), "Checked"));
    EXPECT_TRUE(Flag(form.Store("Radio"), "Checked"));
    EXPECT_EQ(static_cast<QGroupBox&>(form.Widget("Box")).title(), "Группа");
    EXPECT_EQ(static_cast<QPushButton&>(form.Widget("Go")).text(), "Пуск");
    EXPECT_EQ(form.Store("Speed").Get("Glyph").Picture->Width(), 16);
    EXPECT_EQ(form.Widget("Image").size(), QSize(30, 20)) << "auto size takes the picture's";
    EXPECT_EQ(static_cast<TZDImage&>(form.Widget("Image")).DestRect(), QRect(0, 0, 30, 20));
    // Later controls lie above earlier ones.
    const QObjectList children = form.Window->children();
    // Qt keeps a widget's children in stacking order, lowest first, so a greater index means
    // nearer to the viewer.
    EXPECT_LT(children.indexOf(&form.Widget("Title")), children.indexOf(&form.Widget("Image")));
}

TEST(FormBuild, ClicksHandTheirTextToTheFormsHandler)
{
    TTestForm form(
        "FORM{TZDBUTTON(Name=\"B\" onClick=\"Первая\" Width=\"80\") TZDLABEL(Name=\"L\" Top=\"40\" onClick=\"Вторая\")"
        " TZDGRID(Name=\"G\" Top=\"80\" onClick=\"Третья\")}");
    QTest::mouseClick(&form.Widget("B"), Qt::LeftButton);
    QTest::mouseClick(&form.Widget("L"), Qt::LeftButton);
    QTest::mouseClick(&form.Widget("L"), Qt::RightButton);
    // The grid is a scroll area, and Qt delivers its mouse events to the inner viewport, which is
    // found by the name Qt gives it. A click sent to the grid itself would miss the cells.
    auto* grid = form.Widget("G").findChild<QWidget*>("qt_scrollarea_viewport");
    ASSERT_NE(grid, nullptr);
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(100, 40));
    // Four clicks were sent and three arrive: the right button on the label reports nothing.
    ASSERT_EQ(form.Clicks.size(), 3u);
    EXPECT_EQ(Cp1251::ToUtf8(form.Clicks[0]), "Первая");
    EXPECT_EQ(Cp1251::ToUtf8(form.Clicks[1]), "Вторая");
    EXPECT_EQ(Cp1251::ToUtf8(form.Clicks[2]), "Третья");
    EXPECT_EQ(Number(form.Store("G"), "Col"), 1) << "the clicked cell becomes the current one";
    EXPECT_EQ(Number(form.Store("G"), "Row"), 1);
}

TEST(FormBuild, ControlsMadeBeforeAProblemStay)
{
    TTestForm form("FORM{TZDLABEL(Name=\"A\") TZDEDIT(Name=\"B\" Text=\"x)");
    // The quote of Text never closes, so parsing stops there. B exists by then and counts below,
    // although its parameters are broken.
    EXPECT_EQ(form.Message, "Ошибка: Некорректное описание параметров: x) ...");
    EXPECT_EQ(form.Window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
}

TEST(FormCommand, PrintsTheMessageAndTheControlTree)
{
    std::string description = EveryKeyword();
    // The file has to hold code page 1251 bytes, the form a description is parsed from; the
    // literal in the source is UTF-8.
    description = Cp1251::FromUtf8(description);
    const std::string path = WriteTempFile("form.txt", std::vector<uint8_t>(description.begin(), description.end()));
    const std::string png = path + ".png";
    std::ostringstream out, err;
    zcmtool::FormRequest request;
    request.descriptionPath = path;
    request.png = png;
    request.size = "420x320";
    ASSERT_EQ(zcmtool::Form(request, out, err), 0) << err.str();
    const auto tree = nlohmann::json::parse(out.str());
    EXPECT_EQ(tree["message"], "");
    ASSERT_EQ(tree["controls"].size(), 10u);
    const auto& box = tree["controls"][1];
    EXPECT_EQ(box["class"], "TZDGroupBox");
    EXPECT_EQ(box["properties"]["Caption"], "Группа");
    EXPECT_EQ(box["children"][0]["properties"]["Checked"], true);
    EXPECT_EQ(box["geometry"]["width"], 180);
    const auto& grid = tree["controls"][8];
    // The cells are printed row by row: two entries for the two rows, not three for the columns.
    EXPECT_EQ(grid["properties"]["Cells"].size(), 2u);
    EXPECT_EQ(tree["controls"][9]["properties"]["Bitmap"]["Width"], 30);
    QImage picture(QString::fromStdString(png));
    EXPECT_EQ(picture.size(), QSize(420, 320));

    const std::string broken = WriteTempFile("broken.txt", {'F', 'O', 'R', 'M', '{', 'X'});
    std::ostringstream out2, err2;
    request = {};
    request.descriptionPath = broken;
    // A broken description gives 1 but still prints its JSON, with the message inside. The code 2
    // further down stands for requests that cannot be carried out at all.
    EXPECT_EQ(zcmtool::Form(request, out2, err2), 1);
    EXPECT_EQ(nlohmann::json::parse(out2.str())["message"],
              "Ошибка: Неправильный формат описания кампонента: X ... ");
    request.size = "0x5";
    // The request still names the broken file, so getting 2 and not 1 shows that the zero width is
    // turned down ahead of the description.
    EXPECT_EQ(zcmtool::Form(request, out2, err2), 2);
    // Clears the bad size, which would otherwise give 2 by itself and hide what the missing file
    // does.
    request = {};
    request.descriptionPath = path + ".missing";
    EXPECT_EQ(zcmtool::Form(request, out2, err2), 2);
}

}  // namespace
}  // namespace kartolo::test
