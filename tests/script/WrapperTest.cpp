// The font, string list and bitmap objects that scripts get from form
// controls and picture parameters.

#include <gtest/gtest.h>

#include "base/RecordingCanvas.h"
#include "script/Bitmap.h"
#include "script/DispatchRows.h"
#include "script/ScriptFont.h"
#include "script/ScriptStrings.h"
#include "script/ZCMABitmap.h"
#include "script/ZCMAFont.h"
#include "script/ZCMAStrings.h"

namespace kartolo::test {
namespace {

// A call without a result slot: how the wrappers are written.
HRESULT Write(IDispatch* object, std::u16string_view name, std::vector<Variant> args)
{
    // The final false leaves out the result slot. The property-put flag would not be enough for
    // the font and string list objects, which go by the slot and ignore the flag.
    return Invoke(object, name, DISPATCH_PROPERTYPUT, std::move(args), false).Status;
}

// Writes of an unsuitable type still answer S_OK and change nothing: after Name gets 5 the face is
// still "Liberation Serif", and after Size gets the text "14" the size is still 12, cut from 12.9.
TEST(ScriptFont, ReadsAndWritesByTheResultSlot)
{
    // The wrapper changes this very record rather than a copy, so the record has to outlive it.
    TFontRecord font;
    font.Styles = FontStyle::Italic;
    auto wrapper = MakeRef<TZCMAFont>(font);
    EXPECT_EQ(Write(wrapper.get(), u"Name", {Text("Liberation Serif")}), S_OK);
    EXPECT_EQ(Write(wrapper.get(), u"Name", {I4(5)}), S_OK);
    EXPECT_EQ(Write(wrapper.get(), u"Color", {I4(0x0000FF)}), S_OK);
    EXPECT_EQ(Write(wrapper.get(), u"Size", {R8(12.9)}), S_OK);
    EXPECT_EQ(Write(wrapper.get(), u"Size", {Text("14")}), S_OK);
    // Writing a style adds it; nothing is ever taken away.
    EXPECT_EQ(Write(wrapper.get(), u"Style", {I4(FontStyle::Bold)}), S_OK);
    EXPECT_EQ(Write(wrapper.get(), u"Style", {I4(0)}), S_OK);
    EXPECT_EQ(font.FaceName, "Liberation Serif");
    EXPECT_EQ(font.Points, 12);
    EXPECT_EQ(font.Styles, FontStyle::Bold | FontStyle::Italic);
    // A name the font does not know reads as Null with S_OK, not as an error. Names are matched
    // with their letter case, so "name" is as unknown as "Bold".
    RunRows(wrapper.get(), {
        // Flags are not looked at: a result slot makes a read.
        {u"Name", P, {Text("ignored")}, S_OK, IsText("Liberation Serif")},
        {u"Color", M, {}, S_OK, IsInt(0x0000FF)},
        {u"Size", G, {}, S_OK, IsInt(12)},
        {u"Style", G, {}, S_OK, IsInt(12)},
        {u"Bold", G, {}, S_OK, IsNull()},
        {u"name", G, {}, S_OK, IsNull()},
    });
    EXPECT_EQ(IdOf(wrapper.get(), u"Style"), 3);
}

TEST(ScriptStrings, ReadsAndWritesByTheResultSlot)
{
    // The wrapper works directly on this list. Of the six writes only the first Add and the first
    // String take effect; a number as text, an index equal to the count and a write to Count are
    // dropped with S_OK.
    TStringList list({"Alpha", "Beta"});
    auto wrapper = MakeRef<TZCMAStrings>(&list);
    EXPECT_EQ(Write(wrapper.get(), u"Add", {Text("Гамма")}), S_OK);
    EXPECT_EQ(Write(wrapper.get(), u"Add", {I4(3)}), S_OK);
    EXPECT_EQ(Write(wrapper.get(), u"String", {I4(0), Text("First")}), S_OK);
    EXPECT_EQ(Write(wrapper.get(), u"String", {I4(3), Text("Past the end")}), S_OK);
    EXPECT_EQ(Write(wrapper.get(), u"String", {I4(1), I4(9)}), S_OK);
    EXPECT_EQ(Write(wrapper.get(), u"Count", {I4(0)}), S_OK);
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"First", "Beta", Cp1251::FromUtf8("Гамма")}));
    // The rows run in order on the same list. It holds three lines at first, so Add answers index
    // 3, and Clear leaves a count of 0. A text that is not found gives -1, while an argument of
    // the wrong type gives Null.
    RunRows(wrapper.get(), {
        {u"Count", G, {}, S_OK, IsInt(3)},
        {u"String", G, {I4(2)}, S_OK, IsText("Гамма")},
        {u"String", G, {I4(3)}, S_OK, IsNull()},
        {u"String", G, {Text("1")}, S_OK, IsNull()},
        // As the lists of this system compare: without regard to letter case.
        {u"IndexOf", G, {Text("BETA")}, S_OK, IsInt(1)},
        {u"IndexOf", G, {Text("гАММА")}, S_OK, IsInt(2)},
        {u"IndexOf", G, {Text("Delta")}, S_OK, IsInt(-1)},
        {u"IndexOf", G, {I4(1)}, S_OK, IsNull()},
        {u"Add", G, {Text("Delta")}, S_OK, IsInt(3)},
        {u"Clear", G, {}, S_OK, IsNull()},
        {u"Count", G, {}, S_OK, IsInt(0)},
        {u"Missing", G, {}, S_OK, IsNull()},
    });
}

TEST(ScriptStrings, OverNoListEveryNameIsUnknown)
{
    // Without a list no name gets an id, and a call that uses id 0 directly still answers Null
    // instead of reaching through the null pointer.
    auto wrapper = MakeRef<TZCMAStrings>(nullptr);
    EXPECT_EQ(IdOf(wrapper.get(), u"Count"), -1);
    EXPECT_EQ(InvokeId(wrapper.get(), 0, G, {}).Result, Variant::Null());
}

// Gives each test a 20 by 10 bitmap and a wrapper that refers to it. The wrapper is declared after
// the bitmap and so is destroyed before it. The destructor clears the canvas factory because that
// is global, and a test's factory may capture locals that are gone by then.
class ScriptBitmap : public ::testing::Test {
protected:
    ScriptBitmap() { bitmap.SetSize(20, 10); }
    ~ScriptBitmap() override { SetBitmapCanvasFactory({}); }

    TBitmap bitmap;
    Ref<TZCMABitmap> wrapper = MakeRef<TZCMABitmap>(&bitmap);
};

TEST_F(ScriptBitmap, Members)
{
    // The rows build on one another. Here a write with a result slot answers the value that holds
    // afterwards, so the refused widths "40" and -1 both answer 30. An unknown style name answers
    // an empty text and keeps the old style, as the next read shows; style names are exact, and
    // "DiagCross" is no pen style. A wrong number of arguments is an error that leaves the result
    // slot untouched, and so is a wrong type where the row expects a mismatch. A pixel outside the
    // bitmap reads as -1.
    RunRows(wrapper.get(), {
        {u"Width", G, {}, S_OK, IsInt(20)},
        {u"Width", P, {I4(30)}, S_OK, IsInt(30)},
        {u"Width", P, {Text("40")}, S_OK, IsInt(30)},
        {u"Width", P, {I4(-1)}, S_OK, IsInt(30)},
        {u"Height", P, {I4(5)}, S_OK, IsInt(5)},
        {u"Height", G, {I4(5)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Pixel", P, {I4(2), I4(3), I4(0x0000FF)}, S_OK, IsInt(0x0000FF)},
        {u"Pixel", G, {I4(2), I4(3)}, S_OK, IsInt(0x0000FF)},
        {u"Pixel", G, {I4(0), I4(0)}, S_OK, IsInt(0xFFFFFF)},
        {u"Pixel", G, {I4(99), I4(0)}, S_OK, IsInt(-1)},
        {u"Pixel", G, {I4(2)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Pixel", P, {I4(2), I4(3)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Pixel", G, {I4(2), Text("3")}, DISP_E_TYPEMISMATCH, Untouched()},
        {u"BrushColor", P, {I4(0x00FF00)}, S_OK, IsInt(0x00FF00)},
        {u"BrushStyle", G, {}, S_OK, IsText("Solid")},
        {u"BrushStyle", P, {Text("Cross")}, S_OK, IsText("Cross")},
        {u"BrushStyle", P, {Text("cross")}, S_OK, IsText("")},
        {u"BrushStyle", G, {}, S_OK, IsText("Cross")},
        {u"BrushStyle", P, {I4(6)}, DISP_E_TYPEMISMATCH, Untouched()},
        {u"PenColor", P, {I4(0x123456)}, S_OK, IsInt(0x123456)},
        {u"PenStyle", P, {Text("Dot")}, S_OK, IsText("Dot")},
        {u"PenStyle", P, {Text("DiagCross")}, S_OK, IsText("")},
        {u"PenStyle", G, {}, S_OK, IsText("Dot")},
        {u"Line", M, {I4(0), I4(0), I4(5), I4(5)}, S_OK, IsNull()},
        {u"Line", M, {I4(0), I4(0), I4(5)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Ellipse", M, {I4(0), I4(0), I4(5), Text("5")}, DISP_E_TYPEMISMATCH, Untouched()},
        {u"LoadFromFile", M, {I4(1)}, DISP_E_TYPEMISMATCH, Untouched()},
        {u"SaveToFile", M, {}, DISP_E_BADPARAMCOUNT, Untouched()},
        // Known by name only.
        {u"LoadFromBlob", M, {Text("anything")}, S_OK, IsInt(0)},
        {u"Canvas", G, {}, S_OK, IsInt(0)},
    });
    EXPECT_EQ(bitmap.Width(), 30);
    EXPECT_EQ(bitmap.Height(), 5);
    EXPECT_EQ(bitmap.BrushStyle(), BrushCross);
    EXPECT_EQ(bitmap.PenStyle(), PenDot);
    // The pixel was set after the bitmap had become 30 by 5, and later members did not disturb it.
    EXPECT_EQ(bitmap.Pixel(2, 3), 0x0000FF);
    EXPECT_EQ(bitmap.Pixel(0, 0), 0xFFFFFF);  // the new columns and kept rows stay white
}

TEST_F(ScriptBitmap, ShapesAreDrawnThroughTheCanvasPortWithPenAndBrush)
{
    // Each drawing call opens a canvas of its own; surfaces made by one
    // recorder write into its log, which outlives them.
    RecordingCanvas log(1, 1);
    RecordingCanvas* recorder = &log;
    // The factory stands in for the real canvas: it checks that the bitmap being drawn on is the
    // fixture's and returns a recording surface of the same size. It captures locals by reference,
    // so it must not be used after this test.
    SetBitmapCanvasFactory([&](TBitmap& target) {
        EXPECT_EQ(&target, &bitmap);
        return log.CreateMemorySurface(target.Width(), target.Height());
    });
    Put(wrapper.get(), u"PenColor", I4(0x0000FF));
    Put(wrapper.get(), u"PenStyle", Text("Clear"));
    Put(wrapper.get(), u"BrushColor", I4(0x00FF00));
    Put(wrapper.get(), u"BrushStyle", Text("Horizontal"));
    Call(wrapper.get(), u"Rectangle", {I4(1), I4(2), I4(11), I4(7)});
    EXPECT_EQ(recorder->CallsOf(CanvasOp::CreateMemorySurface)[0].Ints, (std::vector<int32_t>{20, 10, 1}));
    auto shapes = recorder->CallsOf(CanvasOp::Rectangle);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].Ints, (std::vector<int32_t>{1, 2, 11, 7}));
    // The style "Clear" drops the pen altogether, though the colour set before it is kept for
    // later styles.
    EXPECT_EQ(shapes[0].State.Pen, TPen::None());
    // A horizontal hatch: the first row of the 8 × 8 cell in the brush colour.
    const TBrush& brush = shapes[0].State.Brush;
    ASSERT_EQ(brush.Kind, BrushKind::Pattern);
    EXPECT_EQ(brush.SetColor, 0x00FF00);
    EXPECT_TRUE(brush.Raster->View().Pixel(5, 0));
    EXPECT_FALSE(brush.Raster->View().Pixel(5, 1));

    // "DashDot" comes out as the dotted pen, in the colour that was set before "Clear".
    Put(wrapper.get(), u"PenStyle", Text("DashDot"));
    Put(wrapper.get(), u"BrushStyle", Text("Clear"));
    Call(wrapper.get(), u"Ellipse", {I4(0), I4(0), I4(4), I4(4)});
    auto ellipses = recorder->CallsOf(CanvasOp::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].State.Pen, TPen::Dotted(0x0000FF));
    EXPECT_EQ(ellipses[0].State.Brush.Kind, BrushKind::Hollow);

    // "InsideFrame" has no pen of its own here and is drawn as a solid line of width 1.
    Put(wrapper.get(), u"PenStyle", Text("InsideFrame"));
    Call(wrapper.get(), u"Line", {I4(0), I4(9), I4(19), I4(0)});
    auto lines = recorder->CallsOf(CanvasOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Ints, (std::vector<int32_t>{0, 9, 19, 0}));
    EXPECT_EQ(lines[0].State.Pen, TPen::Solid(1, 0x0000FF));
}

// With a null bitmap the names still resolve to ids, but a call returns S_OK before it looks at
// its arguments or writes a result. That is why the marker survives, and why Pixel with one
// argument is no error here although it is one over a real bitmap.
TEST_F(ScriptBitmap, WithoutABitmapEveryCallDoesNothing)
{
    auto none = MakeRef<TZCMABitmap>(nullptr);
    EXPECT_EQ(IdOf(none.get(), u"Width"), 0);
    TInvokeResult r = Invoke(none.get(), u"Width", G);
    EXPECT_EQ(r.Status, S_OK);
    EXPECT_EQ(r.Result, ResultMarker());
    EXPECT_EQ(Invoke(none.get(), u"Pixel", G, {I4(1)}).Status, S_OK);
}

TEST_F(ScriptBitmap, AnswersTheClassNameInterface)
{
    void* out = nullptr;
    ASSERT_EQ(wrapper->QueryInterface(IID_IZCMAClassName, &out), S_OK);
    auto* named = static_cast<IZCMAClassName*>(out);
    // QueryInterface added a reference, so the caller owes the Release below, which brings the
    // count back to 1.
    EXPECT_EQ(wrapper->RefCount(), 2);
    std::u16string name;
    EXPECT_EQ(named->ClassName(name), S_OK);
    EXPECT_EQ(name, u"TZCMABitmap");
    EXPECT_EQ(named->Object(), wrapper.get());
    EXPECT_EQ(named->Release(), 1u);
    // The lookup gives a plain pointer and keeps no reference; the count of 1 at the end of the
    // test proves it.
    EXPECT_EQ(ScriptBitmapOf(Variant::Dispatch(wrapper.get())), &bitmap);
    // Other objects and values are not pictures.
    auto font = TFontRecord();
    auto fontWrapper = MakeRef<TZCMAFont>(font);
    EXPECT_EQ(ScriptBitmapOf(Variant::Dispatch(fontWrapper.get())), nullptr);
    EXPECT_EQ(ScriptBitmapOf(I4(1)), nullptr);
    EXPECT_EQ(wrapper->RefCount(), 1);
}

TEST_F(ScriptBitmap, AnOwnBitmapStartsEmptyAndGoesWithTheObject)
{
    // Made without an argument, the wrapper creates its own bitmap of width 0. Growing it fills
    // the new pixels with white, and the size has to be set before any pixel can be read.
    auto own = MakeRef<TZCMABitmap>();
    ASSERT_TRUE(own->OwnsBitmap());
    EXPECT_EQ(Get(own.get(), u"Width"), I4(0));
    Put(own.get(), u"Width", I4(4));
    Put(own.get(), u"Height", I4(4));
    EXPECT_EQ(own->Bitmap()->Pixel(3, 3), 0xFFFFFF);
    EXPECT_FALSE(wrapper->OwnsBitmap());
}

}  // namespace
}  // namespace kartolo::test
