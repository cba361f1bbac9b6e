/*
 * Checks the text helpers: code page 1251 conversion and case folding, GUID text, and numbers to
 * and from text. Most cases are tables of inputs beside exact results, with the row's text printed
 * on failure. The number functions take the decimal separator as an argument, while FloatToText
 * and TextToFloat take it from settings shared by the whole process.
 */
#include <gtest/gtest.h>

#include "base/Cp1251.h"
#include "base/FormatSettings.h"
#include "base/Guid.h"
#include "base/NumberText.h"

namespace kartolo {
namespace {

TEST(Cp1251Test, RoundTripsEveryByteThroughUtf8AndUtf16)
{
    std::string all;
    // Zero is left out. The range includes 0x98, which the code page assigns to no character, and
    // it too must come back unchanged.
    for (int b = 1; b < 256; ++b) all += char(b);
    EXPECT_EQ(Cp1251::FromUtf8(Cp1251::ToUtf8(all)), all);
    EXPECT_EQ(Cp1251::FromUtf16(Cp1251::ToUtf16(all)), all);
}

TEST(Cp1251Test, ConvertsRussianText)
{
    const std::string utf8 = "Ёлка №5 — ул. Ленина";
    std::string cp = Cp1251::FromUtf8(utf8);
    // Twenty characters give twenty bytes, though the UTF-8 form is longer.
    EXPECT_EQ(cp.size(), 20u);
    EXPECT_EQ(uint8_t(cp[0]), 0xA8);   // Ё
    EXPECT_EQ(uint8_t(cp[5]), 0xB9);   // №
    EXPECT_EQ(uint8_t(cp[8]), 0x97);   // em dash
    EXPECT_EQ(Cp1251::ToUtf8(cp), utf8);
    // Three UTF-8 bytes form one character and give one question mark. In the next line the
    // literal is split because "b" would otherwise be read as part of the hex escape.
    EXPECT_EQ(Cp1251::FromUtf8("\xE4\xB8\xAD"), "?");  // not in the code page
    EXPECT_EQ(Cp1251::FromUtf8("a\xFF" "b"), "a?b");   // broken UTF-8
}

TEST(Cp1251Test, FoldsCaseOfLatinAndCyrillicLetters)
{
    struct Row { const char* upper; const char* lower; } rows[] = {
        {"ABCZ", "abcz"}, {"ПРОСПЕКТ МИРА", "проспект мира"}, {"ЁЖИК", "ёжик"},
        {"ЎЄЇІЃЌЉЊЋЏЂҐЈЅ", "ўєїіѓќљњћџђґјѕ"}, {"123 «№»", "123 «№»"},
    };
    // The table is UTF-8 but folding works on code page bytes, so both columns are converted
    // first. The last row has no letters and must pass through unchanged both ways.
    for (const auto& row : rows) {
        std::string upper = Cp1251::FromUtf8(row.upper), lower = Cp1251::FromUtf8(row.lower);
        EXPECT_EQ(Cp1251::ToLower(upper), lower) << row.upper;
        EXPECT_EQ(Cp1251::ToUpper(lower), upper) << row.lower;
    }
}

TEST(GuidTest, NewGuidsAreVersionFourAndParseBack)
{
    TGuid a = TGuid::NewGuid(), b = TGuid::NewGuid();
    EXPECT_NE(a, b);
    std::string text = a.ToString();
    // 32 hex digits, four hyphens and two braces make 38. Index 15 is the first digit of the third
    // group, where the version stands.
    ASSERT_EQ(text.size(), 38u);
    EXPECT_EQ(text[0], '{');
    EXPECT_EQ(text[15], '4');
    EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos);
    EXPECT_EQ(TGuid::Parse(text), a);
    // Parsing accepts the small "c", and ToString writes it back as a capital.
    auto known = TGuid::Parse("{00020400-0000-0000-c000-000000000046}");
    ASSERT_TRUE(known);
    EXPECT_EQ(known->Data1, 0x00020400u);
    EXPECT_EQ(known->Data4[0], 0xC0);
    EXPECT_EQ(known->ToString(), "{00020400-0000-0000-C000-000000000046}");
    // Among the refused texts, the last has the right length of 38 but no braces, so a length
    // check alone would not be enough.
    for (const char* bad : {"", "{00020400-0000-0000-C000-00000000004}", "{00020400+0000-0000-C000-000000000046}",
                            "{00020400-0000-0000-C000-00000000004G}", "00020400-0000-0000-C000-000000000046ab"})
        EXPECT_FALSE(TGuid::Parse(bad)) << bad;
}

TEST(NumberTextTest, GeneralFormatWithFifteenDigits)
{
    // The float 0.1 widened to double shows its rounding error within 15 digits. 1e15 needs 16
    // digits and turns to exponent form, while the 15-digit number stays plain; on the small side
    // the switch falls between 0.00001 and 0.000001.
    struct Row { double value; char sep; const char* text; } rows[] = {
        {double(0.1f), ',', "0,100000001490116"}, {2.5, ',', "2,5"}, {2.5, '.', "2.5"}, {0, '.', "0"},
        {-1500, '.', "-1500"}, {1e15, '.', "1E15"}, {123456789012345.0, '.', "123456789012345"},
        {0.00001, '.', "0.00001"}, {0.000001, '.', "1E-6"}, {1.5e-7, ',', "1,5E-7"}, {100, '.', "100"},
    };
    for (const auto& row : rows) EXPECT_EQ(FormatGeneral(row.value, 15, row.sep), row.text) << row.text;
}

TEST(NumberTextTest, ParsesOnlyTheGivenSeparator)
{
    EXPECT_EQ(ParseDecimal("2,5", ','), 2.5);
    EXPECT_FALSE(ParseDecimal("2.5", ','));
    // Spaces around the number are accepted, as is an exponent.
    EXPECT_EQ(ParseDecimal(" -1.25E2 ", '.'), -125);
    for (const char* bad : {"", "abc", ".", "1e", "1.2.3", "--1"}) EXPECT_FALSE(ParseDecimal(bad, '.')) << bad;
}

TEST(NumberTextTest, IntegersDecimalAndPlatformForms)
{
    EXPECT_EQ(ParseInt32("-2147483648"), INT32_MIN);
    EXPECT_EQ(ParseInt32("+17"), 17);
    EXPECT_FALSE(ParseInt32("2147483648"));
    EXPECT_FALSE(ParseInt32("0x10"));
    EXPECT_FALSE(ParseInt32("12a"));
    // The platform form takes hex after 0x or $ and reads 32 bits as signed, so 0xFFFFFFFF is -1.
    // One more digit overflows and is refused, as is a prefix with no digits.
    EXPECT_EQ(ParsePlatformInt("0xFF"), 255);
    EXPECT_EQ(ParsePlatformInt("$00FF00"), 0xFF00);
    EXPECT_EQ(ParsePlatformInt("0xFFFFFFFF"), -1);
    EXPECT_FALSE(ParsePlatformInt("0x1FFFFFFFF"));
    EXPECT_FALSE(ParsePlatformInt("$"));
}

TEST(FormatSettingsTest, CanBeSetForTheProcess)
{
    // The settings outlive the test, so they are saved here and restored at the end. The checks
    // between are EXPECTs, which do not leave the test early and skip the restore.
    FormatSettings saved = FormatSettings::Current();
    FormatSettings::Set({',', "dd.mm.yyyy", "hh:nn:ss"});
    EXPECT_EQ(FloatToText(0.5), "0,5");
    EXPECT_EQ(TextToFloat("0,5"), 0.5);
    FormatSettings::Set(saved);
}

}  // namespace
}  // namespace kartolo
