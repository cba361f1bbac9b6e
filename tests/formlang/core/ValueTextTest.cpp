/*
 * Pins down how texts and script values turn into the flags, numbers, alignments and names of a
 * form, and in what order a control class lists its properties. The conversions are plain
 * functions without shared state, so most tests are tables of inputs with the expected value. The
 * last test builds property lists for several classes and checks positions and lookups.
 */
#include <gtest/gtest.h>

#include "formlang/core/FormClasses.h"
#include "formlang/core/ValueText.h"

namespace kartolo::test {
namespace {

TEST(ValueText, OnlyFalseIsFalse)
{
    // Only the exact lower-case word is false, so "False", " false" with a space and even "0"
    // count as true.
    for (const char* text : {"true", "False", "FALSE", "", " false", "0"}) EXPECT_TRUE(FlagFromText(text)) << text;
    EXPECT_FALSE(FlagFromText("false"));
}

TEST(ValueText, DecimalsReadTheirLeadingDigits)
{
    // Blanks may come before the sign but not after it, so "- 5" gives 0. Values out of range stop
    // at the nearest int32 limit instead of wrapping.
    const std::pair<const char*, int32_t> cases[] = {
        {"12", 12}, {"  \t-7", -7}, {"+3", 3}, {"42px", 42}, {"px42", 0}, {"", 0}, {"-", 0}, {"- 5", 0},
        {"2147483647", 2147483647}, {"99999999999", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"-99999999999", -2147483647 - 1}, {"007", 7},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(DecimalPrefix(text), value) << text;
}

TEST(ValueText, AlignNamesIgnoreLetterCase)
{
    EXPECT_EQ(AlignFromText("client"), TDesignAlign::Client);
    EXPECT_EQ(AlignFromText("BOTTOM"), TDesignAlign::Bottom);
    EXPECT_EQ(AlignFromText("Custom"), TDesignAlign::Custom);
    EXPECT_EQ(AlignFromText("Middle"), std::nullopt);
    EXPECT_EQ(AlignFromNumber(6), TDesignAlign::Custom);
    // Custom, number 6, is the last alignment; 7 gives no value rather than a clamped one.
    EXPECT_EQ(AlignFromNumber(7), std::nullopt);
    EXPECT_EQ(AlignName(TDesignAlign::Right), "Right");
}

TEST(ValueText, ScriptNumbersBecomeFlagsByTheirLow16Bits)
{
    // 65536 is 0x10000, whose low 16 bits are zero, so it is false; 65537 leaves 1.
    EXPECT_EQ(FlagOfValue(Variant::Int32(65536)), false);
    EXPECT_EQ(FlagOfValue(Variant::Int32(65537)), true);
    EXPECT_EQ(FlagOfValue(Variant::Bool(true)), true);
    EXPECT_EQ(FlagOfValue(Variant::Bool(false)), false);
    // 256 has an empty low byte but is true, so all 16 bits count.
    EXPECT_EQ(FlagOfValue(Variant::Double(256.0)), true);
    EXPECT_EQ(FlagOfValue(Variant::Empty()), false);
    EXPECT_EQ(FlagOfValue(Variant::Array({})), std::nullopt);
    // 0xFFFF is read as a signed 16-bit number, hence -1.
    EXPECT_EQ(Low16OfValue(Variant::Int32(65535)), -1);
    EXPECT_EQ(Low16OfValue(Variant::Int32(0x10001)), 1);
    EXPECT_EQ(NumberOfValue(Variant::Double(12.9)), 12);
    EXPECT_EQ(NumberOfValue(Variant::UInt8(255)), 255);
}

TEST(ValueText, ComponentNamesAreIdentifiers)
{
    // The empty name is accepted too.
    for (const char* name : {"", "Label1", "_x", "a_B9"}) EXPECT_TRUE(IsComponentName(name)) << name;
    for (const char* name : {"1abc", "a b", "Метка", "a-b", " a"}) EXPECT_FALSE(IsComponentName(name)) << name;
}

TEST(FormClasses, PropertyListsRunCommonClassThenOnClick)
{
    TDesignPropertyList label(TZDClass::Label);
    // Positions 0 to 7 are common, 8 to 10 belong to the label and 11 is onClick, which makes 12.
    EXPECT_EQ(label.Count(), 12);
    EXPECT_EQ(label.NameAt(0), "Align");
    EXPECT_EQ(label.NameAt(7), "Width");
    EXPECT_EQ(label.NameAt(8), "Caption");
    EXPECT_EQ(label.NameAt(11), "onClick");
    EXPECT_EQ(label.NameAt(12), "");
    EXPECT_EQ(label.NameAt(-1), "");
    EXPECT_EQ(label.IndexOf("caption"), label.IndexOf("Caption"));
    EXPECT_EQ(label.IndexOf("ONCLICK"), 11);
    EXPECT_EQ(label.IndexOf("Items"), -1);

    TDesignPropertyList grid(TZDClass::Grid);
    EXPECT_EQ(grid.NameAt(8), "ColCount");
    EXPECT_EQ(grid.NameAt(14), "Row");
    // Without a class, nine names remain.
    EXPECT_EQ(TDesignPropertyList(std::nullopt).Count(), 9);
    EXPECT_EQ(TDesignPropertyList(TZDClass::Image).NameAt(11), "Bitmap");
}

}  // namespace
}  // namespace kartolo::test
