// The description language, the data block and the value rules, without
// widgets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/Cp1251.h"
#include "dialogs/lib/DialogData.h"
#include "dialogs/lib/DialogDescription.h"
#include "dialogs/lib/DialogValues.h"

namespace kartolo {
namespace {

// "OKBUTTON#1 LABEL[text] GROUPBOX{IMAGE#0}": kinds, ids or offsets, texts.
std::string Outline(const std::vector<DialogElement>& elements)
{
    // Builds one line that EXPECT_EQ can compare, calling itself for a group box's children so
    // that nesting shows as nested braces.
    std::string out;
    for (const DialogElement& e : elements) {
        if (!out.empty()) out += ' ';
        out += DialogElementName(e.kind);
        bool hasId = e.kind != DialogElementKind::Label && e.kind != DialogElementKind::LabelEx &&
                     e.kind != DialogElementKind::GroupBox;
        if (hasId) out += "#" + std::to_string(e.id);
        if (!e.text.empty()) out += "[" + e.text + "]";
        for (const std::string& item : e.items) out += "<" + item + ">";
        if (e.kind == DialogElementKind::GroupBox) out += "{" + Outline(e.children) + "}";
    }
    return out;
}

// One table row: the input, the outline of what survives parsing, and how many problems must be
// reported along with it.
struct DescriptionCase {
    const char* name;
    const char* description;
    const char* outline;
    size_t problems;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const DescriptionCase& c, std::ostream* out) { *out << c.name; }

class DescriptionTable : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(DescriptionTable, ParsesWhatItCan)
{
    const DescriptionCase& c = GetParam();
    DialogDescription parsed = ParseDialogDescription(c.description);
    EXPECT_EQ(Outline(parsed.elements), c.outline);
    EXPECT_EQ(parsed.problems.size(), c.problems);
}

// UnterminatedElementDropped counts two problems, the cut-off EDIT and the missing closing brace.
// StrayCharactersAndBraces also counts two: the semicolon, then everything after the first closing
// brace, which is why its LABEL is absent from the outline. The last argument turns each row's
// name into a test name, so names must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, DescriptionTable,
    ::testing::Values(
        DescriptionCase{"LayerDialog",
                        "{OKBUTTON(1,115,60,70,20,0,Ok) LABEL(10,10,0,0,0,Id: ) EDIT(0,100,10,170,0,0,0)"
                        "LABEL(10,30,0,0,0,Name: ) EDIT(256,100,30,170,0,0,0) }",
                        "OKBUTTON#1[Ok] LABEL[Id: ] EDIT#0 LABEL[Name: ] EDIT#256", 0},
        DescriptionCase{"ComboItemsThenElementWithoutSpace",
                        "{COMBOBOX(0,100,10,170,0,0,0,Integer,Decimal,Text)LABEL(10,30,0,0,0,Name: )}",
                        "COMBOBOX#0<Integer><Decimal><Text> LABEL[Name: ]", 0},
        DescriptionCase{"AboutBoxNesting",
                        "{CANCELBUTTON(1,200,180,70,25,0,Ok)GROUPBOX(10,4,106,211,0,0,) { IMAGE(0,3,8,100,200,0) "
                        "}LABELEX(132,10,0,0,Arial Black,0,10,BOLD,ZEL) LABEL(130,80,0,0,0,Version 1.02 [Build 1]) }",
                        "CANCELBUTTON#1[Ok] GROUPBOX{IMAGE#0} LABELEX[ZEL] LABEL[Version 1.02 [Build 1]]", 0},
        DescriptionCase{"LastTextKeepsCommasAndParentheses",
                        "{LABEL(1,2,0,0,0,a, b (c) d)EDIT(0,1,1,1,0,0,0)}",
                        "LABEL[a, b (c) d] EDIT#0", 0},
        DescriptionCase{"LowerCaseNamesAndHexColours", "{label(1,2,0,0,$FF,x) numbox(4,1,1,1,0,0,0,1,9)}",
                        "LABEL[x] NUMBOX#4", 0},
        DescriptionCase{"Empty", "{}", "", 0},
        DescriptionCase{"NothingAtAll", "", "", 1},
        DescriptionCase{"NoBraces", "LABEL(1,2,0,0,0,x)", "LABEL[x]", 1},
        DescriptionCase{"MissingClosingBrace", "{LABEL(1,2,0,0,0,x)", "LABEL[x]", 1},
        DescriptionCase{"UnterminatedElementDropped", "{LABEL(1,2,0,0,0,x) EDIT(0,1,", "LABEL[x]", 2},
        DescriptionCase{"UnknownElementSkipped", "{FOO(1,2) EDIT(0,1,1,1,0,0,0)}", "EDIT#0", 1},
        DescriptionCase{"TooFewArguments", "{LABEL(1,2,3) OKBUTTON(1,0,0,0,0,0,Ok)}", "OKBUTTON#1[Ok]", 1},
        DescriptionCase{"NotANumber", "{EDIT(x,1,1,1,0,0,0) NUMBOX(4,1,1,1,0,0,0,1,many)}", "", 2},
        DescriptionCase{"NameWithoutArguments", "{OKBUTTON LABEL(1,2,0,0,0,x)}", "LABEL[x]", 1},
        DescriptionCase{"BlockAfterNonGroupIgnored", "{LABEL(1,2,0,0,0,x) { EDIT(0,1,1,1,0,0,0) } }",
                        "LABEL[x]", 1},
        DescriptionCase{"StrayCharactersAndBraces", "{ ; } } LABEL(1,2,0,0,0,x)", "", 2},
        DescriptionCase{"TextAfterClose", "{LABEL(1,2,0,0,0,x)} trailing", "LABEL[x]", 1}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return std::string(info.param.name); });

TEST(DialogDescription, ReadsEveryArgumentOfEachKind)
{
    DialogDescription parsed = ParseDialogDescription(
        "{LABELEX(10,20,30,40,Arial Black,255,12,BOLD ITALIC,Name) NUMBOX(260,100,50,70,0,0,0,-5,300) "
        "GROUPBOX(1,2,3,4,0,0,Caption) { OKBUTTON(7,11,12,13,14,0,Go) }}");
    ASSERT_EQ(parsed.elements.size(), 3u);
    const DialogElement& label = parsed.elements[0];
    EXPECT_EQ(label.x, 10);
    EXPECT_EQ(label.y, 20);
    EXPECT_EQ(label.width, 30);
    EXPECT_EQ(label.height, 40);
    EXPECT_EQ(label.fontName, "Arial Black");
    EXPECT_EQ(label.colour, 255);
    EXPECT_EQ(label.fontSize, 12);
    EXPECT_TRUE(label.bold && label.italic && !label.underline);
    const DialogElement& box = parsed.elements[1];
    // For a NUMBOX the first argument is an offset into the data block; 260 shows that it is not
    // limited to one byte.
    EXPECT_EQ(box.Offset(), 260);
    EXPECT_EQ(box.minimum, -5);
    EXPECT_EQ(box.maximum, 300);
    EXPECT_TRUE(box.HasLimits());
    const DialogElement& group = parsed.elements[2];
    EXPECT_EQ(group.text, "Caption");
    ASSERT_EQ(group.children.size(), 1u);
    EXPECT_EQ(group.children[0].id, 7);
    // A button's arguments start with id, x, y, width and height, so 7,11,12,13,14 puts 14 here.
    EXPECT_EQ(group.children[0].height, 14);
}

TEST(DialogDescription, KeepsWindows1251TextAsBytes)
{
    // Converting first gives one byte per character; the parser must return those bytes unchanged,
    // including the space before the closing parenthesis.
    std::string text = Cp1251::FromUtf8("Тип параметра: ");
    DialogDescription parsed = ParseDialogDescription("{LABEL(10,10,0,0,0," + text + ")}");
    ASSERT_EQ(parsed.elements.size(), 1u);
    EXPECT_EQ(parsed.elements[0].text, text);
}

TEST(DialogDescription, DeepNestingStopsAtTheLimit)
{
    std::string deep = "{";
    for (int i = 0; i < 40; ++i) deep += "GROUPBOX(0,0,0,0,0,0,g){";
    deep += "EDIT(0,1,1,1,0,0,0)";
    for (int i = 0; i < 40; ++i) deep += "}";
    deep += "LABEL(1,1,0,0,0,after)}";
    DialogDescription parsed = ParseDialogDescription(deep);
    int depth = 0;
    const std::vector<DialogElement>* level = &parsed.elements;
    // Follows the first child down while it is a group box; empty() is tested first because
    // front() on an empty vector is undefined.
    while (!level->empty() && level->front().kind == DialogElementKind::GroupBox) {
        ++depth;
        level = &level->front().children;
    }
    EXPECT_EQ(depth, DialogMaxNesting);
    EXPECT_FALSE(parsed.problems.empty());
    // The braces of the refused levels must still be matched up, or the label after them would be
    // lost or land inside a group. That leaves two top-level elements, the outermost group and the
    // label.
    ASSERT_EQ(parsed.elements.size(), 2u);
    EXPECT_EQ(parsed.elements[1].text, "after");
}

TEST(DialogDataBlock, TextFieldsStayInsideTheirBytes)
{
    // Filled with a non-zero byte, so there is no terminator until a write puts one there.
    std::vector<uint8_t> bytes(512, 'x');
    TDialogDataBlock block(bytes.data(), bytes.size());
    // No terminator within the field: the field's 255 characters are read.
    EXPECT_EQ(block.ReadText(0)->size(), 255u);

    // A field takes 256 bytes: 300 characters are cut to 255, the zero goes into byte 255 and byte
    // 256 stays untouched. Cutting still counts as success.
    EXPECT_TRUE(block.WriteText(0, std::string(300, 'a')));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.data()), 255), std::string(255, 'a'));
    EXPECT_EQ(bytes[255], 0);
    EXPECT_EQ(bytes[256], 'x');

    block.WriteText(0, "ab");
    EXPECT_EQ(*block.ReadText(0), "ab");
    EXPECT_EQ(bytes[3], 'a');  // the old text after the terminator stays

    // A field at the block's end is as long as the block allows.
    EXPECT_EQ(block.TextCapacity(508), 3u);
    // Bytes 508 to 511 take three characters and the zero. The next check reads up to that zero,
    // which is the vector's last byte.
    block.WriteText(508, "hello");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes.data() + 508)), "hel");
    EXPECT_FALSE(block.WriteText(512, "a"));
    EXPECT_FALSE(block.WriteText(-1, "a"));
    EXPECT_FALSE(block.ReadText(512));
}

TEST(DialogDataBlock, IntegersNeedAllFourBytes)
{
    std::vector<uint8_t> bytes = {0x0F, 0x00, 0x00, 0x80, 0xAA};
    TDialogDataBlock block(bytes.data(), bytes.size());
    // The low byte comes first, so 0F 00 00 80 reads as 0x8000000F, a negative int32_t.
    EXPECT_EQ(*block.ReadInt32(0), static_cast<int32_t>(0x8000000Fu));
    // Offset 2 would need bytes 2 to 5 of a five-byte block. A refused write must not store even
    // the part that fits.
    EXPECT_FALSE(block.ReadInt32(2));
    EXPECT_FALSE(block.WriteInt32(2, 1));
    EXPECT_EQ(bytes[4], 0xAA);
    // Bytes 1 to 4 end exactly at the block's end, and the offset need not be a multiple of four.
    // They become 04 03 02 01.
    EXPECT_TRUE(block.WriteInt32(1, 0x01020304));
    EXPECT_EQ(bytes[1], 0x04);
    EXPECT_EQ(bytes[4], 0x01);

    TDialogDataBlock none(nullptr, 100);
    EXPECT_FALSE(none.ReadInt32(0));
    EXPECT_FALSE(none.ReadText(0));
}

// Lays out a picture as width, height and then four bytes per pixel, each pixel holding its own
// index so that a test can tell where it came from. pixelsStored is separate from the dimensions,
// so the header can promise more than the block has.
std::vector<uint8_t> PictureBlock(int32_t width, int32_t height, size_t pixelsStored)
{
    std::vector<uint8_t> bytes(8 + pixelsStored * 4);
    TDialogDataBlock block(bytes.data(), bytes.size());
    block.WriteInt32(0, width);
    block.WriteInt32(4, height);
    for (size_t i = 0; i < pixelsStored; ++i) block.WriteInt32(8 + int64_t(i) * 4, int32_t(i));
    return bytes;
}

TEST(DialogDataBlock, PicturesMustFitTheBlockAndTheBox)
{
    std::vector<uint8_t> good = PictureBlock(2, 3, 6);
    TDialogDataBlock block(good.data(), good.size());
    std::optional<DialogPicture> picture = block.ReadPicture(0, 100, 200);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 2);
    EXPECT_EQ(picture->height, 3);
    EXPECT_EQ(picture->pixels[5], 5u);
    // Larger than its box: the box's top-left part, in a block that says how
    // far it reaches; nothing where the block's size is not known.
    std::optional<DialogPicture> cut = block.ReadPicture(0, 1, 2);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->width, 1);
    EXPECT_EQ(cut->height, 2);
    // The stored rows are 0 1, 2 3 and 4 5, so one column of two rows gives 0 and 2. Stepping by
    // the cut width would give 0 and 1.
    EXPECT_EQ(cut->pixels, (std::vector<uint32_t>{0, 2}));
    EXPECT_FALSE(TDialogDataBlock(good.data(), TDialogDataBlock::UnknownSize).ReadPicture(0, 1, 2));
    EXPECT_TRUE(TDialogDataBlock(good.data(), TDialogDataBlock::UnknownSize).ReadPicture(0, 2, 3));

    std::vector<uint8_t> shortRows = PictureBlock(2, 3, 5);
    EXPECT_FALSE(TDialogDataBlock(shortRows.data(), shortRows.size()).ReadPicture(0, 100, 200));
    std::vector<uint8_t> empty = PictureBlock(0, 3, 0);
    EXPECT_FALSE(TDialogDataBlock(empty.data(), empty.size()).ReadPicture(0, 100, 200));
    // The vector holds only the eight header bytes and the block's size is unknown, so the
    // dimensions alone must lead to refusal.
    std::vector<uint8_t> wild = PictureBlock(-7, 1 << 30, 0);
    EXPECT_FALSE(TDialogDataBlock(wild.data(), TDialogDataBlock::UnknownSize).ReadPicture(0, 100, 200));
}

TEST(DialogValues, SystemColoursAreMarkedInTheTopByte)
{
    // The colour is unsigned because 0x8000000F does not fit int32_t, and narrowing it inside
    // braces would not compile.
    struct Case {
        uint32_t colour;
        std::optional<int> index;
    };
    // Both 80 and FF in the top byte mark an index, so 0xFF00000F gives 15 just as 0x8000000F
    // does. 7F and 01 do not, so a non-zero top byte is not enough.
    const Case cases[] = {
        {0x8000000F, 15}, {0xFF00000F, 15}, {0x80000005, 5},          {0x000000FF, std::nullopt},
        {0x00FFFFFF, std::nullopt},        {0x7F00000F, std::nullopt}, {0x0100000F, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemColourIndex(static_cast<int32_t>(c.colour)), c.index) << std::hex << c.colour;
}

TEST(DialogValues, IconNames)
{
    EXPECT_EQ(IconByName("ICONWARNING"), DialogIcon::Warning);
    EXPECT_EQ(IconByName("ICONQUESTION"), DialogIcon::Question);
    EXPECT_EQ(IconByName("iconerror"), DialogIcon::Error);
    EXPECT_EQ(IconByName("ICONINFORMATION"), DialogIcon::Information);
    EXPECT_EQ(IconByName(""), DialogIcon::None);
    // The whole name must match, though its case may differ; one added letter gives no icon.
    EXPECT_EQ(IconByName("ICONWARNINGS"), DialogIcon::None);
}

}  // namespace
}  // namespace kartolo
