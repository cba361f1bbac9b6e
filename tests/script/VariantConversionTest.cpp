// The four script value conversions, type code by type code.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "base/FormatSettings.h"
#include "script/DispatchHost.h"
#include "script/VariantConversion.h"
#include "script/ZCMABitmap.h"

namespace kartolo::test {
namespace {

// An empty optional means that the conversion must give no value at all. Text has no such state:
// each value has some text, if only "null" or "[object]".
struct TConversionRow {
    const char* Name;
    Variant Value;
    std::optional<int32_t> Int;
    std::optional<double> Real;
    std::optional<bool> Bool;
    std::u16string Text;
};

// The by-reference row points at this, so it has to outlive the rows that Rows() returns.
int32_t g_target = 7;

// The boundary rows of every type code.
std::vector<TConversionRow> Rows()
{
    auto none = std::nullopt;
    // Integers keep their low 32 bits, read as signed: 2^32+7 gives 7. Truth looks at the lowest
    // byte of the whole number only, so 256 and 256.7 are false while 257 is true, and INT32_MIN
    // is false too. Reals are cut toward zero, -2.9 to -2, and 3e9 has no Int because it is out of
    // range.
    return {
        {"empty", Variant(), none, none, none, u"null"},
        {"null", Variant::Null(), none, none, none, u"null"},
        {"i2 -5", Variant::Int16(-5), -5, -5.0, true, u"-5"},
        {"i2 256", Variant::Int16(256), 256, 256.0, false, u"256"},
        {"ui2 65535", Variant::UInt16(65535), -1, -1.0, true, u"65535"},
        {"i4 257", Variant::Int32(257), 257, 257.0, true, u"257"},
        {"i4 min", Variant::Int32(INT32_MIN), INT32_MIN, double(INT32_MIN), false, u"-2147483648"},
        {"ui4 max", Variant::UInt32(0xFFFFFFFF), -1, -1.0, true, u"4294967295"},
        {"int -3", Variant::Int(-3), -3, -3.0, true, u"-3"},
        {"uint max", Variant::UInt(0xFFFFFFFF), -1, -1.0, true, u"4294967295"},
        {"i8 2^32+7", Variant::Int64((int64_t(1) << 32) + 7), 7, 4294967303.0, true, u"4294967303"},
        {"ui8 max", Variant::UInt64(UINT64_MAX), -1, -1.0, true, u"-1"},
        {"i1 -1", Variant::Int8(-1), 255, 255.0, true, u"255"},
        {"ui1 255", Variant::UInt8(255), none, none, none, u"255"},
        {"r8 -2.9", Variant::Double(-2.9), -2, -2.9, true, u"-2.9"},
        {"r8 2.9", Variant::Double(2.9), 2, 2.9, true, u"2.9"},
        {"r8 0.5", Variant::Double(0.5), 0, 0.5, false, u"0.5"},
        {"r8 256.7", Variant::Double(256.7), 256, 256.7, false, u"256.7"},
        {"r8 3e9", Variant::Double(3e9), none, 3e9, false, u"3000000000"},
        {"r8 nan", Variant::Double(std::nan("")), none, std::nan(""), none, u"NAN"},
        {"r4 0.1", Variant::Single(0.1f), 0, double(0.1f), false, u"0.100000001490116"},
        {"bool true", Variant::Bool(true), none, none, true, u"true"},
        {"bool false", Variant::Bool(false), none, none, false, u"false"},
        {"string digits", Text("12"), none, none, none, u"12"},
        {"currency", Variant::Currency(10000), none, none, none, u"[object]"},
        {"error", Variant::Error(5), none, none, none, u"[object]"},
        {"object", Variant::Dispatch(nullptr), none, none, none, u"[object]"},
        {"by-reference i4", Variant::ByRef(VT_I4, &g_target), none, none, none, u"[object]"},
        {"array", Variant::Array({Variant::Int32(1)}), none, none, none, u"[object]"},
    };
}

TEST(VariantConversion, EveryTypeCode)
{
    // The text column is written with the default decimal point, and the settings are global, so
    // they are set before the first conversion.
    FormatSettings::Set({});
    for (const TConversionRow& row : Rows()) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(ToInt32(row.Value), row.Int);
        auto real = ToReal(row.Value);
        ASSERT_EQ(real.has_value(), row.Real.has_value());
        // NaN never equals itself, so for that row only the presence of a value is compared.
        if (real && !std::isnan(*row.Real)) {
            EXPECT_EQ(*real, *row.Real);
        }
        EXPECT_EQ(ToBool(row.Value), row.Bool);
        EXPECT_EQ(ToText(row.Value), row.Text);
    }
}

TEST(VariantConversion, NumbersAndDatesFollowTheUserFormat)
{
    // The three settings are the decimal separator, the date pattern and the time pattern.
    FormatSettings::Set({',', "dd.mm.yyyy", "hh:nn:ss"});
    EXPECT_EQ(ToText(Variant::Double(1.5)), u"1,5");
    EXPECT_EQ(ToText(Variant::Double(1e20)), u"1E20");
    // 45292.75 is 1 January 2024, 18:00.
    EXPECT_EQ(ToText(Variant::Date(45292.75)), u"01.01.2024 18:00:00");
    FormatSettings::Set({'.', "m/d/yy", "h:nn:ss ampm"});
    EXPECT_EQ(ToText(Variant::Date(45292.75)), u"1/1/24 6:00:00 PM");
    // Before the epoch the fraction still counts forward from midnight.
    EXPECT_EQ(ToText(Variant::Date(-1.25)), u"12/29/99 6:00:00 AM");
    // Day 0 is 30 December 1899. That makes -1.25 above day -1, the 29th, plus a quarter of a day,
    // which is 6:00 AM.
    EXPECT_EQ(ToText(Variant::Date(0)), u"12/30/99 12:00:00 AM");
    // Beyond the calendar the number itself is shown.
    EXPECT_EQ(ToText(Variant::Date(1e10)), u"10000000000");
    // Puts the defaults back for the tests that run after this one in the same process.
    FormatSettings::Set({});
}

// Follows one object's reference count: a variant that holds it adds one, a copy adds another, and
// overwriting the copy takes that one back. A move hands the reference on, so the count stays at 2
// and the source becomes empty.
TEST(VariantConversion, ValuesCopyTheirTextsAndObjectReferences)
{
    Ref<TZCMABitmap> bitmap = MakeRef<TZCMABitmap>();
    IDispatch* object = bitmap.get();
    {
        Variant a = Variant::Dispatch(object);
        EXPECT_EQ(bitmap->RefCount(), 2);
        Variant b = a;
        EXPECT_EQ(bitmap->RefCount(), 3);
        b = Variant::Int32(1);
        EXPECT_EQ(bitmap->RefCount(), 2);
        Variant c = std::move(a);
        EXPECT_TRUE(a.IsEmpty());
        EXPECT_EQ(bitmap->RefCount(), 2);
        // Assigning a value that holds the only other reference to itself stays safe.
        c = Variant(c);
        EXPECT_EQ(bitmap->RefCount(), 2);
    }
    EXPECT_EQ(bitmap->RefCount(), 1);
    Variant text = Text("Ёж");
    Variant copy = text;
    text.Clear();
    EXPECT_EQ(copy.StringValue(), u"Ёж");
    // The last four bytes are one character beyond the 16-bit range, so the round trip has to go
    // through a surrogate pair.
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("ул. Ленина \xF0\x9F\x97\xBA")), "ул. Ленина \xF0\x9F\x97\xBA");
    // The byte FF cannot occur in UTF-8 and becomes one replacement character. The literal is
    // split because "b" would otherwise be read as another digit of the hex escape.
    EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
}

}  // namespace
}  // namespace kartolo::test
