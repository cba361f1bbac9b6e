// The described parameter dialog over a data block, filled by a test driver.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <cstring>
#include <vector>

#include "DialogDriver.h"
#include "base/Cp1251.h"
#include "dialogs/lib/DialogData.h"

namespace kartolo {
namespace {

using test::Child;
using test::Click;
using test::ScopedDialogDriver;

// The route dialog of the viewer: a 256-byte name, then width and colour.
const std::string kRouteDialog = Cp1251::FromUtf8(
    "{OKBUTTON(1,115,80,70,20,0,Ok) LABEL(10,10,0,0,0,Имя: ) EDIT(0,100,10,170,0,0,0) "
    "LABEL(10,30,0,0,0,Толщина: ) NUMBOX(256,100,30,70,0,0,0,1,256) LABEL(10,50,0,0,0,Цвет: ) "
    "NUMBOX(260,100,50,70,0,0,0,0,0) }");

// Lays out the 264 bytes that kRouteDialog describes: the name in bytes 0 to 255, the width as
// four bytes at 256 and the colour as four bytes at 260. Everything not written stays zero.
std::vector<uint8_t> RouteBlock()
{
    std::vector<uint8_t> bytes(264, 0);
    TDialogDataBlock block(bytes.data(), bytes.size());
    block.WriteText(0, "New Route");
    block.WriteInt32(256, 1);
    block.WriteInt32(260, 255);
    return bytes;
}

// The block type takes a writable pointer, hence the const_cast, though this only reads. The
// result is dereferenced unchecked, so all four bytes at the offset must lie within the vector.
int32_t IntAt(const std::vector<uint8_t>& bytes, int64_t offset)
{
    return *TDialogDataBlock(const_cast<uint8_t*>(bytes.data()), bytes.size()).ReadInt32(offset);
}

// Gives the text in the block's own encoding, so Cyrillic expectations have to pass through
// Cp1251::FromUtf8 before they are compared.
std::string TextAt(const std::vector<uint8_t>& bytes, int64_t offset)
{
    return *TDialogDataBlock(const_cast<uint8_t*>(bytes.data()), bytes.size()).ReadText(offset);
}

// Fields are found by their kind and data offset, as in NUMBOX_256, and buttons by their kind and
// the number they answer with. The step first notes what the dialog shows, then changes all three
// fields and presses Ok, so one run checks both directions.
TEST(ParamDialog, ShowsTheBlockAndWritesItBackOnOk)
{
    QString shownName;
    int shownWidth = 0, shownColour = 0;
    QSize size;
    ScopedDialogDriver driver([&](QDialog& d) {
        auto* name = Child<QLineEdit>(d, "EDIT_0");
        shownName = name->text();
        shownWidth = Child<QSpinBox>(d, "NUMBOX_256")->value();
        shownColour = Child<QSpinBox>(d, "NUMBOX_260")->value();
        size = d.size();
        name->selectAll();
        name->insert(QString::fromUtf8("Маршрут 7"));
        auto* width = Child<QSpinBox>(d, "NUMBOX_256");
        // Without the selection the typed digits would join the 1 already in the box instead of
        // replacing it.
        width->selectAll();
        QTest::keyClicks(width, "12");
        Child<QSpinBox>(d, "NUMBOX_260")->setValue(0xFF0000);
        Click(d, "OKBUTTON_1");
    });
    std::vector<uint8_t> block = RouteBlock();
    TZelDialogs dialogs = test::BuiltDialogs();
    // This call passes a bare pointer, so the library learns no block size. The answer 1 is the
    // first argument of OKBUTTON in the description.
    EXPECT_EQ(dialogs.FreeDialog("Route", kRouteDialog, block.data(), 300, 140), 1);
    EXPECT_EQ(shownName, "New Route");
    EXPECT_EQ(shownWidth, 1);
    EXPECT_EQ(shownColour, 255);
    EXPECT_EQ(size, QSize(300, 140));
    EXPECT_EQ(TextAt(block, 0), Cp1251::FromUtf8("Маршрут 7"));
    EXPECT_EQ(IntAt(block, 256), 12);
    EXPECT_EQ(IntAt(block, 260), 0xFF0000);
}

// The last two NUMBOX arguments are the limits: 1,256 for the width, while 0,0 leaves the colour
// unbounded. An entry of 1000 is therefore stored as 256 in the first and as 1000 in the second,
// and -5 as 1 and -5.
TEST(ParamDialog, NumberBoxesKeepTheirLimits)
{
    struct Case {
        int entered;
        int32_t width;   // limits 1 to 256
        int32_t colour;  // no limits
    };
    // The largest entry, 2000000000, still fits a signed 32-bit number, whose top is 2147483647,
    // so the unlimited box must return it whole.
    const Case cases[] = {{1000, 256, 1000}, {0, 1, 0}, {-5, 1, -5}, {256, 256, 256}, {2000000000, 256, 2000000000}};
    for (const Case& c : cases) {
        ScopedDialogDriver driver([&](QDialog& d) {
            Child<QSpinBox>(d, "NUMBOX_256")->setValue(c.entered);
            Child<QSpinBox>(d, "NUMBOX_260")->setValue(c.entered);
            Click(d, "OKBUTTON_1");
        });
        // A fresh block for each case keeps the result of one entry from passing for that of the
        // next.
        std::vector<uint8_t> block = RouteBlock();
        test::BuiltDialogs().FreeDialog("Route", kRouteDialog, std::span<uint8_t>(block), 300, 140);
        EXPECT_EQ(IntAt(block, 256), c.width) << c.entered;
        EXPECT_EQ(IntAt(block, 260), c.colour) << c.entered;
    }
}

// Each way of closing comes after the field was changed, so a write-back that should not happen
// would replace the old text with "changed".
TEST(ParamDialog, ClosingWithoutOkLeavesTheBlockAlone)
{
    const std::string description =
        "{OKBUTTON(1,10,60,70,20,0,Ok) CANCELBUTTON(5,90,60,70,20,0,Cancel) EDIT(0,100,10,170,0,0,0)}";
    struct Case {
        const char* name;
        std::function<void(QDialog&)> close;
        // A cancel button answers with its own first argument, here 5; a dialog closed without any
        // button answers 0.
        int expected;
    };
    const Case cases[] = {
        {"cancel button", [](QDialog& d) { Click(d, "CANCELBUTTON_5"); }, 5},
        {"escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0},
        {"left open", [](QDialog&) {}, 0},
    };
    for (const Case& c : cases) {
        ScopedDialogDriver driver([&](QDialog& d) {
            Child<QLineEdit>(d, "EDIT_0")->setText("changed");
            c.close(d);
        });
        std::vector<uint8_t> block(256, 0);
        // Five bytes are the four letters and their terminator.
        std::memcpy(block.data(), "kept", 5);
        EXPECT_EQ(test::BuiltDialogs().FreeDialog("Dialog", description, std::span<uint8_t>(block), 300, 120),
                  c.expected)
            << c.name;
        EXPECT_EQ(TextAt(block, 0), "kept") << c.name;
    }
}

// A combo box stores the index of the chosen item, not its text, as a 32-bit number. The text
// field therefore starts at offset 4, and the block needs 4 + 256 = 260 bytes.
TEST(ParamDialog, ComboBoxWritesTheChosenIndex)
{
    const std::string description = Cp1251::FromUtf8(
        "{OKBUTTON(1,115,60,70,20,0,Ok) LABEL(10,10,0,0,0,Тип параметра: ) "
        "COMBOBOX(0,100,10,170,0,0,0,Целое число,Десятичное число,Строка,Цвет,Картинка)"
        "LABEL(10,30,0,0,0,Имя параметра: ) EDIT(4,100,30,170,0,0,0) }");
    QStringList items;
    // A combo box never reports -2 (no choice is -1), so the later checks cannot pass unless the
    // step has run.
    int shownIndex = -2;
    int pick = 3;
    ScopedDialogDriver driver([&](QDialog& d) {
        auto* combo = Child<QComboBox>(d, "COMBOBOX_0");
        // The step runs once per dialog, and the second run would otherwise append to the items of
        // the first.
        items.clear();
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        shownIndex = combo->currentIndex();
        // A negative pick leaves the box as it was shown, which the second dialog needs.
        if (pick >= 0) combo->setCurrentIndex(pick);
        Child<QLineEdit>(d, "EDIT_4")->setText(QString::fromUtf8("Высота"));
        Click(d, "OKBUTTON_1");
    });
    std::vector<uint8_t> block(260, 0);
    TZelDialogs dialogs = test::BuiltDialogs();
    EXPECT_EQ(dialogs.FreeDialog("Add", description, std::span<uint8_t>(block), 300, 120), 1);
    EXPECT_EQ(items, QStringList({QString::fromUtf8("Целое число"), QString::fromUtf8("Десятичное число"),
                                  QString::fromUtf8("Строка"), QString::fromUtf8("Цвет"),
                                  QString::fromUtf8("Картинка")}));
    // The zeroed block already holds a valid index, so the first item is preselected.
    EXPECT_EQ(shownIndex, 0);
    EXPECT_EQ(IntAt(block, 0), 3);
    EXPECT_EQ(TextAt(block, 4), Cp1251::FromUtf8("Высота"));

    // An index outside the list shows no item and survives when none is picked.
    TDialogDataBlock(block.data(), block.size()).WriteInt32(0, 9);
    pick = -1;
    dialogs.FreeDialog("Add", description, std::span<uint8_t>(block), 300, 120);
    EXPECT_EQ(shownIndex, -1);
    // The five items have the indices 0 to 4. The box shows -1 for the stored 9, and that -1 must
    // not be written over it.
    EXPECT_EQ(IntAt(block, 0), 9);
}

// Two text fields lie side by side, at 0 and 256, so a single byte too many in the first would
// damage the second.
TEST(ParamDialog, TextFieldsNeverPassTheir256Bytes)
{
    const std::string description =
        "{OKBUTTON(1,115,60,70,20,0,Ok) EDIT(0,100,10,170,0,0,0) EDIT(256,100,30,170,0,0,0) }";
    int maxLength = 0;
    ScopedDialogDriver driver([&](QDialog& d) {
        auto* first = Child<QLineEdit>(d, "EDIT_0");
        maxLength = first->maxLength();
        // Setting the text from code is bound by the field's maximum length too, so only 255 of
        // the 400 characters enter the line.
        first->setText(QString(400, QChar('a')));
        Click(d, "OKBUTTON_1");
    });
    std::vector<uint8_t> block(512, 0);
    // Six letters and the terminator.
    std::memcpy(block.data() + 256, "Layer3", 7);
    // The block without its size: the field alone bounds the text.
    EXPECT_EQ(test::BuiltDialogs().FreeDialog("Layer", description, block.data(), 300, 120), 1);
    EXPECT_EQ(maxLength, 255);
    EXPECT_EQ(TextAt(block, 0), std::string(255, 'a'));
    // The letters fill bytes 0 to 254, which leaves the last byte of the field for the terminator;
    // without it the text would run on into the next field.
    EXPECT_EQ(block[255], 0);
    EXPECT_EQ(TextAt(block, 256), "Layer3");
}

// With a 100-byte block each element meets the end differently. The text at 90 has 10 bytes left
// and is shortened; the number at 98 would need bytes 98 to 101 and is disabled, as are the
// elements at 100000 and -4.
TEST(ParamDialog, SizedBlockBoundsEveryElement)
{
    const std::string description =
        "{OKBUTTON(1,115,60,70,20,0,Ok) EDIT(90,1,1,50,0,0,0) NUMBOX(98,1,30,50,0,0,0,0,0) "
        "COMBOBOX(100000,1,50,50,0,0,0,a,b) EDIT(-4,1,70,50,0,0,0)}";
    // All three start as true, so only a step that ran and found disabled fields can turn them
    // false.
    bool numberEnabled = true, comboEnabled = true, negativeEnabled = true;
    ScopedDialogDriver driver([&](QDialog& d) {
        Child<QLineEdit>(d, "EDIT_90")->setText("0123456789ABCDEF");
        numberEnabled = Child<QSpinBox>(d, "NUMBOX_98")->isEnabled();
        comboEnabled = Child<QComboBox>(d, "COMBOBOX_100000")->isEnabled();
        negativeEnabled = Child<QLineEdit>(d, "EDIT_-4")->isEnabled();
        // Being disabled does not stop a value set from code, so pressing Ok meets a changed box
        // that must still not be written.
        Child<QSpinBox>(d, "NUMBOX_98")->setValue(77);
        Click(d, "OKBUTTON_1");
    });
    // A 100-byte block inside a larger buffer whose rest must stay untouched.
    std::vector<uint8_t> buffer(140, 0xEE);
    // Block offset n is buffer index n + 20, which leaves 20 guard bytes on either side.
    std::span<uint8_t> block(buffer.data() + 20, 100);
    EXPECT_EQ(test::BuiltDialogs().FreeDialog("Sized", description, block, 300, 120), 1);
    // Offset 90 of the block is index 110 of the buffer. The ten bytes there hold nine characters
    // and a terminator, so the remaining seven of the sixteen typed are lost.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data() + 110)), "012345678");
    EXPECT_FALSE(numberEnabled);
    EXPECT_FALSE(comboEnabled);
    EXPECT_FALSE(negativeEnabled);
    // The text field at -4 would have started at index 16, inside this front guard.
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(buffer[i], 0xEE) << i;
    // Four bytes written at offset 98 would have covered indices 118 to 121 and so reached into
    // this rear guard.
    for (size_t i = 120; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xEE) << i;
}

// A null block leaves the text field nothing to read or write, so it is disabled, while the label
// is still shown and Ok still gives its number.
TEST(ParamDialog, WithoutDataBlockFieldsAreDisabled)
{
    bool enabled = true;
    QString label;
    ScopedDialogDriver driver([&](QDialog& d) {
        enabled = Child<QLineEdit>(d, "EDIT_0")->isEnabled();
        label = Child<QLabel>(d, "LABEL_0")->text();
        Click(d, "OKBUTTON_1");
    });
    const std::string description = "{OKBUTTON(1,115,80,70,20,0,Ok) LABEL(110,10,170,0,0,x) EDIT(0,1,1,1,0,0,0)}";
    EXPECT_EQ(test::BuiltDialogs().FreeDialog("Properties", description, nullptr, 300, 110), 1);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(label, "x");
}

// The viewer's About box: a picture block inside a group box, big labels.
TEST(ParamDialog, AboutBoxShowsPictureGroupAndLabels)
{
    const int w = 100, h = 200;
    // A picture is stored as its width, its height and then four bytes per pixel, row by row: 8 +
    // 100 * 200 * 4 = 80008 bytes here.
    std::vector<uint8_t> block(8 + size_t(w) * h * 4);
    TDialogDataBlock writer(block.data(), block.size());
    writer.WriteInt32(0, w);
    writer.WriteInt32(4, h);
    for (int i = 0; i < w * h; ++i) writer.WriteInt32(8 + int64_t(i) * 4, 0x0000FF);  // red
    // The index is 199 * 100 + 99 = 19999, which puts the pixel at offset 80004, the last four
    // bytes of the block. One pixel of another colour in that corner shows up a flipped picture or
    // swapped colour bytes.
    writer.WriteInt32(8 + (int64_t(h - 1) * w + (w - 1)) * 4, 0xFF0000);             // a blue last pixel
    const std::string description =
        "{CANCELBUTTON(1,200,180,70,25,0,Ok)GROUPBOX(10,4,106,211,0,0,) { IMAGE(0,3,8,100,200,0) "
        "}LABELEX(132,10,0,0,Arial Black,0,10,BOLD,ZEL) LABELEX(130,10,0,0,Arial Black,0,30,BOLD,Kartolo) "
        "LABEL(130,80,0,0,0,Version 1.02 [Build 20080623]) LABEL(130,120,0,0,16711680,example.org) }";
    QImage picture;
    // Read while the dialog lives: it and its widgets are gone once it closes.
    QString imageParent = "<none>";
    QFont big;
    QColor linkColour;
    QString version;
    QSize size;
    ScopedDialogDriver driver([&](QDialog& d) {
        auto* image = Child<QLabel>(d, "IMAGE_0");
        picture = image->pixmap().toImage();
        if (image->parent()) imageParent = image->parent()->objectName();
        // Labels have no data offset and are numbered from 0 within their own kind: LABELEX_1 is
        // the second LABELEX, the one of size 30, and LABEL_1 the second LABEL.
        big = Child<QLabel>(d, "LABELEX_1")->font();
        version = Child<QLabel>(d, "LABEL_0")->text();
        linkColour = Child<QLabel>(d, "LABEL_1")->palette().color(QPalette::WindowText);
        size = d.size();
        Click(d, "CANCELBUTTON_1");
    });
    // The 1 comes from a CANCELBUTTON here: the result is the button's number, whatever its kind.
    EXPECT_EQ(test::BuiltDialogs().FreeDialog("About", description, block.data(), 350, 250), 1);
    ASSERT_EQ(picture.size(), QSize(w, h));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(w - 1, h - 1), QColor(0, 0, 255));
    // The image stands in the braces after the GROUPBOX, which makes the group its parent widget.
    EXPECT_EQ(imageParent, "GROUPBOX_0");
    // The family named, or its metric twin where it is not installed; the
    // size in the pixels of a 96-dot inch.
    const QString twin = QFontDatabase::hasFamily("Arial Black") ? "Arial Black" : "Liberation Sans";
    EXPECT_EQ(QFontInfo(big).family(), twin);
    // 30 points at 96 dots to the inch are 30 * 96 / 72 = 40 pixels.
    EXPECT_EQ(big.pixelSize(), 40);
    EXPECT_TRUE(big.bold());
    EXPECT_EQ(version, "Version 1.02 [Build 20080623]");
    // 16711680 is 0xFF0000, and with red in the lowest byte its highest byte is the blue one.
    EXPECT_EQ(linkColour, QColor(0, 0, 255));
    EXPECT_EQ(size, QSize(350, 250));
}

TEST(ParamDialog, APictureLargerThanItsBoxShowsWhatTheBoxHolds)
{
    // 150 x 250: red where the box reaches, its last pixel yellow; blue to
    // the right of the box, green below it.
    const int w = 150, h = 250;
    std::vector<uint8_t> block(8 + size_t(w) * h * 4);
    TDialogDataBlock writer(block.data(), block.size());
    writer.WriteInt32(0, w);
    writer.WriteInt32(4, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The row is tested first, so the corner both below and right of the box is green. Red
            // sits in the lowest byte, which makes 0x00FFFF yellow.
            const int32_t colour = y >= 200 ? 0x00FF00 : x >= 100 ? 0xFF0000 : x == 99 && y == 199 ? 0x00FFFF : 0x0000FF;
            // Rows are as long as the picture, 150 pixels, not as wide as the box.
            writer.WriteInt32(8 + (int64_t(y) * w + x) * 4, colour);
        }
    QImage shown;
    QRect box;
    ScopedDialogDriver driver([&](QDialog& d) {
        auto* image = Child<QLabel>(d, "IMAGE_0");
        box = image->geometry();
        // Grabbing renders the label as it appears on screen, whereas its pixmap would not show
        // how the box cuts it.
        shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    });
    test::BuiltDialogs().FreeDialog("Picture", "{IMAGE(0,3,8,100,200,0)}", std::span<uint8_t>(block), 200, 250);
    EXPECT_EQ(box, QRect(3, 8, 100, 200));
    ASSERT_EQ(shown.size(), QSize(100, 200));
    int red = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) red += shown.pixelColor(x, y) == QColor(255, 0, 0);
    // Of the 20000 pixels only the yellow corner is not red. A picture scaled or centred in the
    // box would bring in blue or green and lower the count.
    EXPECT_EQ(red, 100 * 200 - 1);
    EXPECT_EQ(shown.pixelColor(99, 199), QColor(255, 255, 0));
}

TEST(ParamDialog, APictureNotWhollyInTheBlockIsNotShown)
{
    // Starts as true, so the final check also fails when the step never ran.
    bool hasPicture = true;
    ScopedDialogDriver driver([&](QDialog& d) { hasPicture = !Child<QLabel>(d, "IMAGE_0")->pixmap().isNull(); });
    // Claims 1000 x 1000 pixels in a block of a few bytes: must not be read.
    std::vector<uint8_t> block(16, 0);
    // The claimed size would need 8 + 1000 * 1000 * 4 = 4000008 bytes, and the block has 16.
    TDialogDataBlock(block.data(), block.size()).WriteInt32(0, 1000);
    TDialogDataBlock(block.data(), block.size()).WriteInt32(4, 1000);
    test::BuiltDialogs().FreeDialog("Picture", "{IMAGE(0,3,8,100,200,0)}", std::span<uint8_t>(block), 200, 250);
    EXPECT_FALSE(hasPicture);
}

TEST(ParamDialog, SystemColourLabelsUseTheButtonFace)
{
    QColor colour;
    ScopedDialogDriver driver([&](QDialog& d) { colour = Child<QLabel>(d, "LABEL_0")->palette().color(QPalette::WindowText); });
    test::ScopedButtonFace face(QColor(4, 5, 6));
    // -2147483633 is 0x8000000F written as a signed number, a system colour and not a mix of red,
    // green and blue.
    test::BuiltDialogs().FreeDialog("Colours", "{LABEL(1,1,0,0,-2147483633,face)}", nullptr, 100, 50);
    EXPECT_EQ(colour, QColor(4, 5, 6));
}

// An element that cannot be read is left out and the ones after it still appear: in the first row
// FOO is no known element and the label has a letter for a number, yet the EDIT behind them is
// there.
TEST(ParamDialog, BrokenDescriptionShowsWhatItCould)
{
    struct Case {
        const char* description;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {"{OKBUTTON(1,0,0,0,0,0,Ok) FOO(1) LABEL(x,1,1,1,1,t) EDIT(0,1,1,1,0,0,0)", {"OKBUTTON_1", "EDIT_0"},
         {"LABEL_0"}},
        {"{LABEL(1,2", {}, {"LABEL_0"}},
        {"}}}{{{((((", {}, {"LABEL_0"}},
        {"", {}, {"LABEL_0"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> missing, unexpected;
        ScopedDialogDriver driver([&](QDialog& d) {
            for (const char* name : c.present)
                if (!d.findChild<QWidget*>(name)) missing.push_back(name);
            for (const char* name : c.absent)
                if (d.findChild<QWidget*>(name)) unexpected.push_back(name);
        });
        std::vector<uint8_t> block(256, 0);
        // The step presses nothing, so every dialog ends with the answer of one closed without a
        // button.
        EXPECT_EQ(test::BuiltDialogs().FreeDialog("Broken", c.description, std::span<uint8_t>(block), 0, 0), 0)
            << c.description;
        // Even an empty description opens a dialog. Without this check the two empty lists below
        // could also mean that the step never ran.
        EXPECT_EQ(driver.Dialogs(), 1) << c.description;
        EXPECT_TRUE(missing.empty()) << c.description;
        EXPECT_TRUE(unexpected.empty()) << c.description;
    }
}

}  // namespace
}  // namespace kartolo
