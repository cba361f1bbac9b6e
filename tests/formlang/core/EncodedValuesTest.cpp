/*
 * Checks how hex digits in a form description become fonts, item lists and bitmaps on a control.
 * Some tests call the decoders directly. Others build the bytes, spell them with Hex and send them
 * through ParseOne, so the recorded control shows where the value ended up. Damaged fonts and
 * bitmaps must leave the target as it was, while an item list is replaced by whatever the bytes
 * hold.
 */
#include <gtest/gtest.h>

#include "base/Cp1251.h"
#include "formlang/core/EncodedValues.h"
#include "formlang/core/FormParser.h"
#include "formlang/core/RecordingFactory.h"
#include "script/BmpCodec.h"

namespace kartolo::test {
namespace {

// Writes the high half of each byte first, so 0x0A becomes "0A", the order DecodeHex reads back.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes) text += {digits[b >> 4], digits[b & 15]};
    return text;
}

// Lowest byte first. The cast to unsigned keeps the shift free of sign bits, so -1 comes out as FF
// FF FF FF and 14 as 0E 00 00 00.
void PutInt(std::vector<uint8_t>& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
}

// The declared length is written as given and never compared with the name, which lets a test
// claim 500 bytes for "Arial". With a true length of 5 the result is 4 + 5 + 12 = 21 bytes.
std::vector<uint8_t> FontBytes(int32_t declaredLength, std::string_view name, int32_t color, int32_t size, int32_t style)
{
    std::vector<uint8_t> bytes;
    PutInt(bytes, declaredLength);
    bytes.insert(bytes.end(), name.begin(), name.end());
    PutInt(bytes, color);
    PutInt(bytes, size);
    PutInt(bytes, style);
    return bytes;
}

// A form of one control of `keyword` whose `property` has the value.
TRecordingFactory ParseOne(const std::string& keyword, const std::string& property, const std::string& value,
                           std::string* message = nullptr)
{
    TRecordingFactory factory;
    // The value goes between the quotes unescaped, so it must not contain a quote itself. A caller
    // that passes no message sees a parse error only through what the factory lacks.
    std::string text = ParseFormDescription("FORM{" + keyword + "(" + property + "=\"" + value + "\")}", factory);
    if (message) *message = text;
    return factory;
}

TEST(EncodedValues, HexPairsTakeOtherCharactersAsZero)
{
    // Read in pairs: "0a" is 0A, "Ff" is FF, and "G1" is 01 because G counts as zero. The final z
    // has no partner and is dropped, just as the lone "7" below gives no bytes.
    EXPECT_EQ(DecodeHex("0aFfG1z"), (std::vector<uint8_t>{0x0A, 0xFF, 0x01}));
    EXPECT_EQ(DecodeHex(""), std::vector<uint8_t>{});
    EXPECT_EQ(DecodeHex("7"), std::vector<uint8_t>{});
}

TEST(EncodedValues, FontAddsItsStylesAndTakesTheRest)
{
    // Style word 9 must come out as Bold and StrikeOut together.
    TRecordingFactory factory = ParseOne("TZDLABEL", "Font", Hex(FontBytes(5, "Arial", 0x0000FF, 14, 9)));
    TRecordStore& label = factory[0];
    EXPECT_EQ(label.Font.FaceName, "Arial");
    EXPECT_EQ(label.Font.FontColor, 0x0000FF);
    EXPECT_EQ(label.Font.Points, 14);
    EXPECT_EQ(label.Font.Styles, FontStyle::Bold | FontStyle::StrikeOut);
    EXPECT_EQ(label.Loaded, std::vector<std::string>{"Font"});
    EXPECT_TRUE(label.Texts.empty()) << "an object property never goes to the text setter";

    TFontRecord italic;
    italic.Styles = FontStyle::Italic;
    ASSERT_TRUE(DecodeFont(FontBytes(1, "X", 0, 8, FontStyle::Underline), italic));
    EXPECT_EQ(italic.Styles, FontStyle::Italic | FontStyle::Underline) << "no style is taken away";
}

TEST(EncodedValues, DamagedFontsLeaveTheFontAlone)
{
    // A length can run past the data (500), be negative, or be so large that adding the header
    // size to it would overflow 32 bits. The other entries are too short for the length word,
    // empty, or one byte short of the full 21.
    const std::vector<uint8_t> damaged[] = {
        FontBytes(500, "Arial", 1, 2, 8),
        FontBytes(-1, "Arial", 1, 2, 8),
        FontBytes(int32_t(0x7FFFFFFF), "", 1, 2, 8),
        {0x05, 0x00},
        {},
        [] {  // cut inside the style word
            auto bytes = FontBytes(5, "Arial", 1, 2, 8);
            bytes.pop_back();
            return bytes;
        }(),
    };
    for (const auto& bytes : damaged) {
        // A fresh font has size 8 and no styles, while the damaged bytes carry size 2 and style 8,
        // so a partial write of either would show.
        TFontRecord font;
        EXPECT_FALSE(DecodeFont(bytes, font)) << Hex(bytes);
        EXPECT_EQ(font.FaceName, "Arial");
        EXPECT_EQ(font.Points, 8);
        EXPECT_EQ(font.Styles, 0);
    }
}

TEST(EncodedValues, ItemsSplitAtEveryKindOfLineEnd)
{
    // "\r\n" counts as one break, two breaks in a row keep an empty line between them, and a break
    // at the very end adds no line. A zero byte ends the text, which is why that case gives its
    // length explicitly.
    struct {
        std::string Bytes;
        std::vector<std::string> Lines;
    } cases[] = {
        {std::string("a\r\nb\rc\nd"), {"a", "b", "c", "d"}},
        {std::string("a\n\nb\n"), {"a", "", "b"}},
        {std::string("a\0b", 3), {"a"}},
        {std::string(""), {}},
    };
    for (const auto& c : cases) {
        // The old entry shows that loading replaces the list, even when there are no bytes at all.
        TStringList list({"old"});
        LoadItems(std::vector<uint8_t>(c.Bytes.begin(), c.Bytes.end()), list);
        EXPECT_EQ(list.Lines(), c.Lines) << c.Bytes;
    }
    // An odd number of digits drops the last one: "41 42 4" gives "AB".
    TRecordingFactory factory = ParseOne("TZDLISTBOX", "items", "4142340");
    // The pairs 41, 42 and 34 are the characters A, B and 4, and the seventh digit is left over.
    // The lower-case "items" still finds the property.
    EXPECT_EQ(factory[0].Items.Lines(), std::vector<std::string>{"AB4"});
}

TEST(EncodedValues, BitmapsDecodeOrLeaveThePictureAsItWas)
{
    TBitmap source(3, 2);
    // The marked pixel is in the last column and row, so swapped or shifted coordinates would miss
    // it.
    source.SetPixel(2, 1, 0x123456);
    TRecordingFactory good = ParseOne("TZDIMAGE", "Bitmap", Hex(WriteBmp(source)));
    EXPECT_EQ(good[0].Picture.Width(), 3);
    EXPECT_EQ(good[0].Picture.Pixel(2, 1), 0x123456);

    std::vector<uint8_t> cut = WriteBmp(source);
    cut.resize(cut.size() - 4);
    // The three values fail at different depths: a file missing its last four bytes, only the two
    // signature letters, and a single zero byte, since "zz" decodes to 00.
    for (const std::string& value : {Hex(cut), std::string("424D"), std::string("zz")}) {
        TRecordingFactory bad = ParseOne("TZDSPEEDBUTTON", "Glyph", value);
        EXPECT_TRUE(bad[0].Picture.Empty()) << value;
        EXPECT_TRUE(bad[0].Loaded.empty());
    }
}

TEST(EncodedValues, CellsAndUnknownObjectsAreLeftAlone)
{
    std::string message;
    // A grid does have Cells, yet the value is dropped without an error message and without
    // reaching the text setter.
    TRecordingFactory factory = ParseOne("TZDGRID", "Cells", "4142", &message);
    EXPECT_EQ(message, "");
    EXPECT_TRUE(factory[0].Texts.empty());
    // A label has no Items: the text goes to the setter, which ignores names it lacks.
    TRecordingFactory label = ParseOne("TZDLABEL", "Items", "4142");
    EXPECT_EQ(label[0].Texts.size(), 1u);
    EXPECT_TRUE(label[0].Items.Lines().empty());
}

}  // namespace
}  // namespace kartolo::test
