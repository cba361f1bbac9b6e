// Parameter values as script values, each type both ways.

#include <gtest/gtest.h>

#include "model/ObjectParam.h"
#include "model/Params.h"
#include "script/BmpCodec.h"
#include "script/DispatchHost.h"
#include "script/ParamValues.h"
#include "script/ZCMABitmap.h"
#include "script/ZCMAFont.h"

namespace kartolo::test {
namespace {

class ParamValues : public ::testing::Test {
protected:
    ParamValues()
    {
        descriptors->Add(1, "Count", "", ParamInteger);
        descriptors->Add(2, "Ratio", "", ParamDecimal);
        descriptors->Add(3, "Name", "", ParamString);
        descriptors->Add(4, "Colour", "", ParamColor);
        descriptors->Add(5, "Picture", "", ParamPicture);
        values->LineUp();
    }

    Ref<TParams> descriptors = MakeRef<TParams>();
    Ref<TObjectParam> values = MakeRef<TObjectParam>(descriptors.get());
};

TEST_F(ParamValues, NumbersAndTexts)
{
    SetParamValue(*values, 1, R8(-7.9));
    SetParamValue(*values, 2, I4(3));
    SetParamValue(*values, 3, Text("Ёлка"));
    SetParamValue(*values, 4, Variant::UInt32(0xFF0000));
    EXPECT_EQ(GetParamValue(*values, 1), I4(-7));
    EXPECT_EQ(GetParamValue(*values, 2), R8(3.0));
    EXPECT_EQ(GetParamValue(*values, 3), Text("Ёлка"));
    EXPECT_EQ(GetParamValue(*values, 4), I4(0xFF0000));

    // What does not convert changes nothing; null stores zero for numbers.
    SetParamValue(*values, 1, Text("12"));
    SetParamValue(*values, 3, I4(12));
    SetParamValue(*values, 2, R8(0.1));
    EXPECT_EQ(GetParamValue(*values, 1), I4(-7));
    EXPECT_EQ(GetParamValue(*values, 3), Text("Ёлка"));
    EXPECT_EQ(GetParamValue(*values, 2), R8(double(0.1f)));  // stored in single precision
    SetParamValue(*values, 1, Variant::Null());
    SetParamValue(*values, 2, Variant::Null());
    EXPECT_EQ(GetParamValue(*values, 1), I4(0));
    EXPECT_EQ(GetParamValue(*values, 2), R8(0.0));
    // A missing value is null, and setting it does nothing.
    EXPECT_EQ(GetParamValue(*values, 99), Variant::Null());
    SetParamValue(*values, 99, I4(1));
    EXPECT_EQ(values->Count(), 5);
}

TEST_F(ParamValues, PicturesTravelAsScriptBitmaps)
{
    EXPECT_EQ(GetParamValue(*values, 5), Variant::Null());  // an empty picture

    auto picture = MakeRef<TZCMABitmap>();
    picture->Bitmap()->SetSize(3, 2);
    picture->Bitmap()->SetPixel(1, 1, 0x00FF00);
    SetParamValue(*values, 5, Variant::Dispatch(picture.get()));
    std::string stored = values->GetBytes(5);
    ASSERT_GT(stored.size(), 54u);
    EXPECT_EQ(stored.substr(0, 2), "BM");

    Variant read = GetParamValue(*values, 5);
    ASSERT_EQ(read.vt(), VT_DISPATCH);
    EXPECT_EQ(Get(read.DispatchValue(), u"Width"), I4(3));
    EXPECT_EQ(Get(read.DispatchValue(), u"Pixel", {I4(1), I4(1)}), I4(0x00FF00));
    EXPECT_NE(read.DispatchValue(), static_cast<IDispatch*>(picture.get()));  // a new bitmap every read

    // Only an object that names itself a script bitmap is a picture.
    TFontRecord font;
    auto notAPicture = MakeRef<TZCMAFont>(font);
    SetParamValue(*values, 5, Variant::Dispatch(notAPicture.get()));
    SetParamValue(*values, 5, Text("BM"));
    EXPECT_EQ(values->GetBytes(5), stored);
    // An empty bitmap empties the picture.
    SetParamValue(*values, 5, Variant::AdoptDispatch(new TZCMABitmap()));
    EXPECT_EQ(GetParamValue(*values, 5), Variant::Null());
    EXPECT_EQ(picture->RefCount(), 1);
}

}  // namespace
}  // namespace kartolo::test
