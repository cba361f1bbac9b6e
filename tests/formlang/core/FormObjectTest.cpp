/*
 * Drives a TFormObject through IDispatch, as a script would, over a store that answers a few
 * properties with fixed values and logs what is written. Plain properties come back as converted
 * Variants, while fonts, lists, cells and bitmaps come back as wrapper objects over the control's
 * record. Each test declares its store before the object, so the object is released while the
 * store still exists.
 */
#include <gtest/gtest.h>

#include "base/Cp1251.h"
#include "formlang/core/FormObject.h"
#include "formlang/core/RecordingFactory.h"
#include "script/DispatchHost.h"
#include "script/ZCMABitmap.h"

namespace kartolo::test {
namespace {

// A store that remembers what scripts set.
class TScriptStore final : public IFormPropertyStore {
public:
    explicit TScriptStore(TZDClass cls) : m_record(cls, -1) {}
    // Name and value of each SetValue call, in call order.
    std::vector<std::pair<std::string, Variant>> Values;
    TRecordStore& Record() { return m_record; }

    const TDesignPropertyList& Properties() const override { return m_record.Properties(); }
    TDesignValue Get(std::string_view name) override
    {
        // Fixed answers cover an enumeration, a boolean and a negative number, so each conversion
        // can be checked. Other names fall through to the record.
        if (m_record.Properties().Find(name) == TDesignProperty::Align) return TDesignValue::Alignment(TDesignAlign::Client);
        if (m_record.Properties().Find(name) == TDesignProperty::Visible) return TDesignValue::Boolean(true);
        if (m_record.Properties().Find(name) == TDesignProperty::Left) return TDesignValue::Integer(-4);
        return m_record.Get(name);
    }
    bool SetText(std::string_view name, std::string_view text) override { return m_record.SetText(name, text); }
    bool SetValue(std::string_view name, const Variant& value) override
    {
        // Logs the value without changing the record, so a later read doesn't show what was
        // written.
        Values.emplace_back(name, value);
        return true;
    }

private:
    TRecordStore m_record;
};

TEST(FormObject, NamesResolveToTheirPlaceInThePropertyList)
{
    TScriptStore store(TZDClass::Label);
    Ref<TFormObject> object = MakeRef<TFormObject>(store);
    // An id is the property's index in the control's list, found without regard to case. A label
    // has no Items, so that name gets the unknown id.
    EXPECT_EQ(IdOf(object.Get(), u"caption"), 8);
    EXPECT_EQ(IdOf(object.Get(), u"Caption"), 8);
    EXPECT_EQ(IdOf(object.Get(), u"ALIGN"), 0);
    EXPECT_EQ(IdOf(object.Get(), u"onclick"), 11);
    EXPECT_EQ(IdOf(object.Get(), u"Items"), DISPID_UNKNOWN);
}

TEST(FormObject, ReadsValuesAndWrapsObjects)
{
    TScriptStore store(TZDClass::Image);
    // The record holds text in code page 1251, and the read below must return it as UTF-16.
    store.Record().Texts.emplace_back("Hint", Cp1251::FromUtf8("Подсказка"));
    Ref<TFormObject> object = MakeRef<TFormObject>(store);
    IDispatch* form = object.Get();
    // TDesignAlign::Client reaches the script as the plain integer 5.
    EXPECT_EQ(Get(form, u"Align"), Variant::Int32(5));
    EXPECT_EQ(Get(form, u"Visible"), Variant::Bool(true));
    EXPECT_EQ(Get(form, u"Left"), Variant::Int32(-4));
    EXPECT_EQ(Get(form, u"Hint"), Variant::String(u"Подсказка"));

    store.Record().Picture.SetSize(7, 3);
    Variant bitmap = Get(form, u"Bitmap");
    ASSERT_EQ(bitmap.vt(), VT_DISPATCH);
    EXPECT_EQ(ScriptBitmapOf(bitmap), &store.Record().Picture) << "the wrapper borrows the control's bitmap";
    EXPECT_EQ(Get(bitmap.DispatchValue(), u"Width"), Variant::Int32(7));

    // Ids outside the list leave the result slot as it was, and succeed.
    TInvokeResult outside = InvokeId(form, 40, DISPATCH_PROPERTYGET, {});
    EXPECT_EQ(outside.Status, S_OK);
    // The untouched marker proves that nothing was written to the slot, not even an empty value.
    EXPECT_EQ(outside.Result, ResultMarker());
}

TEST(FormObject, FontsListsAndCellsComeAsTheirWrappers)
{
    // A combo box has both Items and Font, so one store serves both wrappers.
    TScriptStore label(TZDClass::ComboBox);
    label.Record().Items.Add("один");
    Ref<TFormObject> combo = MakeRef<TFormObject>(label);
    Variant items = Get(combo.Get(), u"Items");
    EXPECT_EQ(Get(items.DispatchValue(), u"Count"), Variant::Int32(1));
    Variant font = Get(combo.Get(), u"Font");
    // The font wrapper writes when the call has no result slot.
    Invoke(font.DispatchValue(), u"Size", DISPATCH_PROPERTYPUT, {Variant::Int32(20)}, false);
    // The size written through the wrapper lands in the control's own font, so the wrapper doesn't
    // work on a copy.
    EXPECT_EQ(label.Record().Font.Points, 20);

    TScriptStore grid(TZDClass::Grid);
    Ref<TFormObject> gridObject = MakeRef<TFormObject>(grid);
    Variant cells = Get(gridObject.Get(), u"Cells");
    ASSERT_EQ(cells.vt(), VT_DISPATCH);
    // Cell properties take the cell's two indexes as arguments, and an untouched cell reports size
    // 8.
    EXPECT_EQ(Get(cells.DispatchValue(), u"FontSize", {Variant::Int32(0), Variant::Int32(0)}), Variant::Int32(8));
}

TEST(FormObject, WritesTheFirstArgumentWithoutCheckingFlagsOrCounts)
{
    TScriptStore store(TZDClass::Label);
    Ref<TFormObject> object = MakeRef<TFormObject>(store);
    // Id 8 is Caption on a label. The call is flagged as a method and has a second argument, yet
    // the first one, "a", is written.
    EXPECT_EQ(InvokeId(object.Get(), 8, DISPATCH_METHOD, {Variant::String(u"a"), Variant::Int32(2)}, false).Status, S_OK);
    EXPECT_EQ(InvokeId(object.Get(), 99, DISPATCH_PROPERTYPUT, {Variant::Int32(1)}, false).Status, S_OK);
    EXPECT_EQ(InvokeId(object.Get(), 2, DISPATCH_PROPERTYPUT, {}, false).Status, S_OK);
    // The out-of-range id 99 and the call without arguments both succeeded but stored nothing, so
    // only the Caption write is left.
    ASSERT_EQ(store.Values.size(), 1u);
    EXPECT_EQ(store.Values[0].first, "Caption");
    EXPECT_EQ(store.Values[0].second, Variant::String(u"a"));
}

}  // namespace
}  // namespace kartolo::test
