// Layers, map objects, symbol tables, symbols and parameter values through IDispatch.

#include <gtest/gtest.h>

#include "base/Cp1251.h"
#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "model/MapObject.h"
#include "model/MapObjects.h"
#include "model/MapPage.h"
#include "model/MapPages.h"
#include "script/DispatchRows.h"
#include "script/MapStructure.h"
#include "support/MapFixtures.h"

namespace kartolo::test {
namespace {

// Checks how layers, map objects, symbol tables, symbols and parameter values behave for a script,
// with the weight on argument conversion and on what a refused or impossible call leaves behind.
// Each test takes a new full document and reaches its objects through the first layer. Rows change
// the model step by step, and C++ checks after them confirm that the writes reached the real
// objects. Structures returned to the script are the exception: they hold copies, follow looser
// rules for names and flags, and can be changed without touching the model.
class DispatchLayer : public ::testing::Test {
protected:
    Ref<TMapDocument> doc = MakeFullDocument();
    TMapObjects* layer = doc->Pages()->Page(0)->Layer(0);
    // The fixture's layer: a street (polyline, 3 vertices), an area, a
    // bitmap, a symbol reference and a symbol list object.
    TMapObject* street = layer->Item(0);
    TMapObject* logo = layer->Item(2);
    TMapObject* tree = layer->Item(4);
};

TEST_F(DispatchLayer, LayerMembers)
{
    // The index is looked up before the table, since the expected objects are picked when the
    // table is built, not when a row runs. Later rows shift the indices, which does not disturb an
    // expectation already taken.
    int hit = layer->FindObject(50, 50);
    ASSERT_GE(hit, 0);
    // An index may be a real number, which is cut to 3 for 3.9, or a signed byte, but not text, a
    // boolean or an unsigned byte. Writing Visible looks at the low byte: 256 has a zero there and
    // becomes false, while 1.5 becomes 1 and so true. The text "false" does not convert and leaves
    // true in place. Add with type 7 makes nothing and answers 0, so 0 alone does not tell a
    // script that an object was added; the unchanged Count does.
    RunRows(layer, {
        // Names are exact: a lower-case name is unknown, and a layer answers
        // unknown ids with integer 0.
        {u"count", G, {}, S_OK, IsInt(0)},
        {u"Count", G, {}, S_OK, IsInt(5)},
        {u"MapObject", G, {I4(0)}, S_OK, IsObject(street)},
        {u"MapObject", G, {R8(3.9)}, S_OK, IsObject(layer->Item(3))},
        {u"MapObject", G, {Text("3")}, DISP_E_TYPEMISMATCH, Untouched()},
        {u"MapObject", G, {Variant::Bool(true)}, DISP_E_TYPEMISMATCH, Untouched()},
        {u"MapObject", G, {Variant::UInt8(1)}, DISP_E_TYPEMISMATCH, Untouched()},
        {u"MapObject", G, {Variant::Int8(1)}, S_OK, IsObject(layer->Item(1))},
        {u"MapObject", G, {I4(5)}, S_OK, IsNull()},
        {u"MapObject", G, {I4(-1)}, S_OK, IsNull()},
        {u"MapObject", M, {I4(0)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Params", G, {}, S_OK, IsObject(layer->Params())},
        {u"Visible", G, {}, S_OK, Is(Variant::Bool(true))},
        {u"Visible", G, {I4(1)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Visible", P, {I4(256)}, S_OK, Is(Variant::Bool(false))},
        {u"Visible", P, {R8(1.5)}, S_OK, Is(Variant::Bool(true))},
        {u"Visible", P, {Text("false")}, S_OK, Is(Variant::Bool(true))},
        {u"FindObject", M, {I4(50), I4(50)}, S_OK, IsObject(layer->Item(hit))},
        {u"FindObject", M, {I4(-5000), I4(-5000)}, S_OK, IsNull()},
        {u"Add", M, {I4(7)}, S_OK, IsInt(0)},
        {u"Count", G, {}, S_OK, IsInt(5)},
        {u"Add", M, {I4(ObjectSymbolRef)}, S_OK, IsInt(5)},
        {u"Insert", M, {I4(0), I4(ObjectPolyline)}, S_OK, IsNull()},
        {u"Insert", M, {I4(0)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Delete", M, {I4(1)}, S_OK, IsNull()},
        {u"Count", G, {}, S_OK, IsInt(6)},
    });
    // Added at 5, pushed to 6 by the insertion at 0, and back at 5 after the deletion.
    EXPECT_EQ(layer->Item(5)->Type(), ObjectSymbolRef);
    EXPECT_EQ(layer->Item(0)->Type(), ObjectPolyline);
    EXPECT_EQ(layer->Item(1)->TopsCount(), 4);  // the street went, the area moved up
}

TEST_F(DispatchLayer, ObjectMembers)
{
    // AddTop answers the new vertex's index, 3, while InsertTop and SetTopCoord answer null. The
    // insertion puts (-10, -20) in front, so SetTopCoord at 1 overwrites what was the first vertex
    // before. After the move by 100 the box starts at -10 + 100 = 90, and its width stays 600 -
    // (-10) = 610 and its height 300 - (-20) = 320.
    RunRows(street, {
        {u"Type", G, {}, S_OK, IsInt(ObjectPolyline)},
        {u"TopsCount", G, {}, S_OK, IsInt(3)},
        {u"TopsCount", P, {I4(5)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"LineWidth", P, {I4(3)}, S_OK, IsInt(3)},
        {u"LineWidth", G, {}, S_OK, IsInt(3)},
        {u"LineWidth", P, {I4(0x102)}, S_OK, IsInt(2)},  // the low 8 bits are kept
        {u"Color", G, {}, S_OK, IsInt(street->Color())},
        {u"Color", P, {I4(0x00FF00)}, S_OK, IsInt(0x00FF00)},
        {u"ColorA", P, {I4(-7)}, S_OK, IsInt(-7)},
        {u"CaptionX", P, {I4(11)}, S_OK, IsInt(11)},
        {u"CaptionY", P, {I4(12)}, S_OK, IsInt(12)},
        {u"CaptionColor", P, {I4(0xFF)}, S_OK, IsInt(0xFF)},
        {u"CaptionSize", P, {Variant::UInt16(20)}, S_OK, IsInt(20)},
        {u"MarkIndex", P, {I4(0)}, S_OK, IsInt(0)},
        {u"ConstSize", G, {}, S_OK, Is(Variant::Bool(false))},
        {u"ConstSize", P, {Variant::Bool(true)}, S_OK, Is(Variant::Bool(true))},
        {u"PictList", G, {}, S_OK, IsNull()},
        {u"PictIndex", G, {}, S_OK, IsInt(street->PictIndex())},
        {u"Params", G, {}, S_OK, IsObject(street->Params())},
        {u"AddTop", M, {I4(600), I4(300)}, S_OK, IsInt(3)},
        {u"AddTop", M, {I4(600)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"InsertTop", M, {I4(0), I4(-10), I4(-20)}, S_OK, IsNull()},
        {u"InsertTop", M, {I4(0), I4(-10), Text("x")}, DISP_E_TYPEMISMATCH, Untouched()},
        {u"SetTopCoord", M, {I4(1), I4(5), I4(6)}, S_OK, IsNull()},
        {u"TopsCount", G, {}, S_OK, IsInt(5)},
        {u"GetTopCoord", M, {I4(1), Variant(), Variant()}, S_OK, IsNewObject()},
        {u"GetTopCoord", M, {I4(1)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Move", M, {I4(100), I4(0)}, S_OK, IsNull()},
        // The box follows the moved vertices (-10..600, -20..300 before the move).
        {u"X", G, {}, S_OK, IsInt(90)},
        {u"Y", G, {}, S_OK, IsInt(-20)},
        {u"Width", G, {}, S_OK, IsInt(610)},
        {u"Height", G, {}, S_OK, IsInt(320)},
        {u"x", G, {}, S_OK, IsInt(0)},
    });
    EXPECT_EQ(street->Tops().front(), (TPoint{90, -20}));
    // The vertex was set to (5, 6) and then moved by (100, 0).
    EXPECT_EQ(street->Tops()[1], (TPoint{105, 6}));
    EXPECT_EQ(street->Color(), 0x00FF00);
    EXPECT_TRUE(street->ConstSize());

    // A bitmap takes no further vertices, and -1 is how AddTop says so; the call itself still
    // succeeds.
    RunRows(logo, {{u"AddTop", M, {I4(1), I4(1)}, S_OK, IsInt(-1)}});
    // The symbol list object owns a table to hand out, where the street's PictList was null.
    RunRows(tree, {{u"PictList", G, {}, S_OK, IsObject(tree->PictList())}});
}

TEST_F(DispatchLayer, TopCoordinatesComeInAStructureFoundWithoutLetterCase)
{
    Variant top = Call(street, u"GetTopCoord", {I4(1), Variant(), Variant()});
    IDispatch* s = top.DispatchValue();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(IdOf(s, u"x"), IdOf(s, u"X"));
    EXPECT_EQ(IdOf(s, u"X"), 0);
    EXPECT_EQ(IdOf(s, u"Z"), -1);
    // The name was written in lower case and still finds the member, while the same spelling on
    // the street itself reads as integer 0.
    EXPECT_EQ(Get(s, u"x"), I4(500));
    EXPECT_EQ(Get(s, u"Y"), I4(0));
    // No flag or count is checked; an id that is no member reads as null.
    EXPECT_EQ(Invoke(s, u"y", M, {I4(1), I4(2)}).Result, I4(0));
    // X and Y have ids 0 and 1, so 2 is the first id past the end.
    EXPECT_EQ(InvokeId(s, 2, G, {}).Result, Variant::Null());
    // Without a result slot a member takes the first argument.
    EXPECT_EQ(Invoke(s, u"X", P, {Text("new")}, false).Status, S_OK);
    EXPECT_EQ(Get(s, u"X"), Text("new"));
    // With no argument there is nothing to store, and the old value stays.
    EXPECT_EQ(Invoke(s, u"X", P, {}, false).Status, S_OK);
    EXPECT_EQ(Get(s, u"X"), Text("new"));
    EXPECT_EQ(street->GetTopCoord(1), (TPoint{500, 0}));  // a copy, not the vertex
}

TEST_F(DispatchLayer, StructureMembersAreUniqueWithoutLetterCase)
{
    auto s = TMapStructure::Make({});
    EXPECT_EQ(s->AddMember("Lat"), 0);
    EXPECT_EQ(s->AddMember("LAT"), -1);
    // The refused duplicate used up no index, so the next name follows directly at 1.
    EXPECT_EQ(s->AddMember("Lon"), 1);
    EXPECT_TRUE(s->Value(1).IsEmpty());
    EXPECT_EQ(Get(s.get(), u"lon"), Variant());
}

TEST_F(DispatchLayer, MarksAndMarkMembers)
{
    TMapMarks* marks = tree->PictList();
    ASSERT_EQ(marks->Count(), 1);
    TMapMark* mark = marks->Item(0);
    // Insert moves the original symbol to index 1 and the added one to 2, where Delete removes it.
    // The pointer in mark therefore stays valid for the rest of the test.
    RunRows(marks, {
        {u"Count", G, {}, S_OK, IsInt(1)},
        {u"Items", G, {I4(0)}, S_OK, IsObject(mark)},
        {u"Items", G, {I4(1)}, S_OK, IsNull()},
        {u"Add", M, {}, S_OK, IsInt(1)},
        {u"Insert", M, {I4(0)}, S_OK, IsNull()},
        {u"Delete", M, {I4(2)}, S_OK, IsNull()},
        {u"Delete", M, {}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Count", G, {}, S_OK, IsInt(2)},
    });
    EXPECT_EQ(marks->Item(1), mark);

    std::vector<Variant> twelve;
    // Twelve different values show any mix-up of order. This matters because the host passes
    // arguments last to first, and the figure must still receive them in script order.
    for (int i = 1; i <= 12; ++i) twelve.push_back(I4(i));
    std::vector<Variant> withText = twelve;
    withText[6] = Text("7");
    std::vector<Variant> eleven(twelve.begin(), twelve.end() - 1);
    // A wrong count is reported as an error, but a wrong type inside a full set of twelve is
    // visible just in the answer -1. FiguresCount confirms it: 2 at first, 3 after the one good
    // call.
    RunRows(mark, {
        // Figures answers an empty object reference whatever it is given.
        {u"Figures", G, {I4(0)}, S_OK, Is(Variant::Dispatch(nullptr))},
        {u"Figures", G, {Text("any")}, S_OK, Is(Variant::Dispatch(nullptr))},
        {u"FiguresCount", G, {}, S_OK, IsInt(2)},
        {u"AddFigure", M, twelve, S_OK, IsInt(2)},
        // A value that does not convert adds nothing, and the call still succeeds.
        {u"AddFigure", M, withText, S_OK, IsInt(-1)},
        {u"AddFigure", M, eleven, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"FiguresCount", G, {}, S_OK, IsInt(3)},
        {u"DeleteFigure", M, {I4(0)}, S_OK, IsNull()},
        {u"DeleteFigure", M, {I4(99)}, S_OK, IsNull()},
        {u"Params", G, {}, S_OK, IsObject(mark->Params())},
    });
    // Deleting figure 0 moved the new figure down but left it last, and index 99 removed nothing.
    EXPECT_EQ(mark->Figures().back(), (TMarkFigure{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(DispatchLayer, ParameterValueMembers)
{
    TObjectParam* params = street->Params();
    // ID takes a position and gives an id, while Name and Value take an id, or for Value also a
    // name. A write passes the key first and the value second, and the value is stored as text: 5
    // becomes "5" and true becomes "true". A boolean is accepted as a value but refused as a key.
    RunRows(params, {
        {u"Count", G, {}, S_OK, IsInt(params->Count())},
        {u"ID", M, {I4(1)}, S_OK, IsInt(params->IdAt(1))},
        {u"Name", M, {I4(1)}, S_OK, IsText("ObjectName")},
        {u"Name", M, {I4(424242)}, S_OK, IsText("")},
        {u"Name", M, {Text("1")}, DISP_E_TYPEMISMATCH, Untouched()},
        // By name and by id the same value.
        {u"Value", G, {Text("Caption")}, S_OK, IsText("ул. Ленина")},
        {u"Value", G, {I4(2)}, S_OK, IsText("ул. Ленина")},
        {u"Value", G, {Text("NoSuchParameter")}, S_OK, IsText("")},
        {u"Value", P, {I4(1), I4(5)}, S_OK, IsNull()},
        {u"Value", G, {Text("ObjectName")}, S_OK, IsText("5")},
        {u"Value", P, {Text("ObjectName"), Variant::Bool(true)}, S_OK, IsNull()},
        {u"Value", G, {I4(1)}, S_OK, IsText("true")},
        {u"Value", G, {Variant::Bool(true)}, DISP_E_TYPEMISMATCH, Untouched()},
        {u"Value", G, {}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Value", M, {I4(1)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Value", G, {I4(1), I4(2)}, DISP_E_BADPARAMCOUNT, Untouched()},
        {u"Value", P, {I4(1)}, DISP_E_BADPARAMCOUNT, Untouched()},
    });
    // The refused rows that followed the last write have not changed the value.
    EXPECT_EQ(params->GetText(1), "true");
}

TEST_F(DispatchLayer, DescriptorsHaveNoMembers)
{
    // The casts give both pointers one type, which the braced list needs for its elements.
    for (IDispatch* object : {static_cast<IDispatch*>(layer->ObjectDescriptors()),
                              static_cast<IDispatch*>(layer->ObjectDescriptors()->Item(0))}) {
        EXPECT_EQ(IdOf(object, u"Count"), -1);
        // Even the id -1 that the lookup reports may be invoked, and it answers integer 0 like the
        // others.
        for (DISPID id : {-1, 0, 1})
            EXPECT_EQ(InvokeId(object, id, M, {I4(1)}).Result, I4(0));
    }
}

}  // namespace
}  // namespace kartolo::test
