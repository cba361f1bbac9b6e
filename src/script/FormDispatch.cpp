// The member tables of the map forms and their list.
#include "base/Cp1251.h"
#include "script/DispatchTables.h"
#include "script/MapForms.h"

namespace kartolo {
namespace {

// The members that check only how many arguments they got.
bool HasArgs(TDispatchCall& call, int wanted)
{
    // Flags are not looked at, so members that rely on this check, such as Count, work both as a
    // property read and as a method call.
    if (call.ArgCount() == wanted) return true;
    call.Fail(DISP_E_BADPARAMCOUNT);
    return false;
}

// One or other of two argument counts, as a method.
bool IsMethodWith(TDispatchCall& call, int fewest, int most)
{
    // A call without DISPATCH_METHOD fails with the same status as a wrong count.
    if ((call.Flags() & DISPATCH_METHOD) && call.ArgCount() >= fewest && call.ArgCount() <= most) return true;
    call.Fail(DISP_E_BADPARAMCOUNT);
    return false;
}

// The optional "rebuild" argument: true when absent.
bool RebuildArg(TDispatchCall& call, int index, bool& rebuild)
{
    rebuild = true;
    // The count must be tested before Arg, which would hand ToBool an empty Variant instead of
    // telling that the argument is absent. For Show the index is 1: one argument leaves `rebuild`
    // true, two convert the second.
    if (call.ArgCount() <= index) return true;
    auto value = ToBool(call.Arg(index));
    if (!value) {
        call.Fail(DISP_E_TYPEMISMATCH);
        return false;
    }
    rebuild = *value;
    return true;
}

void AddForm(TMapForms& forms, TDispatchCall& call)
{
    // The table entry has no rule of its own, so this is the only check of the count.
    if (!HasArgs(call, 2)) return;
    std::string name;
    int32_t type;
    if (call.Args(name, type)) call.ReturnInt(forms.Add(std::move(name), type));
}

// By index, or by the exact name for a string.
template <class List, class Item>
void ItemByIndexOrName(List& list, TDispatchCall& call, Item* (List::*at)(int) const, Item* (List::*named)(std::string_view) const)
{
    // Strings are tested first, so "3" is looked up as a name and never taken as index 3.
    if (call.Arg(0).vt() == VT_BSTR) return call.ReturnObject((list.*named)(Cp1251::FromUtf16(call.Arg(0).StringValue())));
    int32_t index;
    if (call.Args(index)) call.ReturnObject((list.*at)(index));
}

template <const std::string& (TMapForm::*Get)() const, void (TMapForm::*Set)(std::string)>
void TextProperty(TMapForm& form, TDispatchCall& call)
{
    if (call.IsWrite()) {
        std::string text;
        // Unlike IntProperty, a value that is not a string fails the call and keeps the old text.
        // After a write the text is read back from the form as the result.
        if (!call.Args(text)) return;
        (form.*Set)(std::move(text));
    }
    call.ReturnText((form.*Get)());
}

void Objects(TMapForm& form, TDispatchCall& call)
{
    IDispatch* object = nullptr;
    if (call.Arg(0).vt() == VT_BSTR) {
        // The converted string is a temporary, so the view is valid only until NewControlObject
        // returns.
        object = form.NewControlObject(std::string_view(Cp1251::FromUtf16(call.Arg(0).StringValue())));
    } else {
        int32_t index;
        if (!call.Args(index)) return;
        object = form.NewControlObject(index);
    }
    // The new object's reference is adopted as it is. ReturnObject would query a second one and
    // leave the first unreleased.
    if (object) call.Return(Variant::AdoptDispatch(object));
    else call.ReturnNull();
}

void Visible(TMapForm& form, TDispatchCall& call)
{
    if (call.IsWrite()) {
        // Only a true boolean is accepted; 1 or "true" fails here, though BoolProperty would try
        // to convert it.
        if (call.Arg(0).vt() != VT_BOOL) return call.Fail(DISP_E_TYPEMISMATCH);
        form.SetVisible(call.Arg(0).BoolValue());
    }
    call.ReturnBool(form.Visible());
}

void Show(TMapForm& form, TDispatchCall& call)
{
    if (!IsMethodWith(call, 1, 2)) return;
    int32_t mode;
    bool rebuild;
    // Both arguments are converted before the form is touched, so a bad second argument shows
    // nothing.
    if (!call.Args(mode) || !RebuildArg(call, 1, rebuild)) return;
    form.Show(mode, rebuild);
    call.ReturnNull();
}

void ShowContext(TMapForm& form, TDispatchCall& call)
{
    if (!IsMethodWith(call, 0, 1)) return;
    bool rebuild;
    if (!RebuildArg(call, 0, rebuild)) return;
    // Takes the same path as Show with the mode fixed at 5, so the script passes at most
    // `rebuild`, here at index 0.
    form.Show(5, rebuild);
    call.ReturnNull();
}

}  // namespace

// Count and Add are Access::Any because their handlers count the arguments themselves; the other
// two rely on the table's rule.
const TDispatchClass& MapFormsDispatch()
{
    static const TDispatchTable<TMapForms> table{
        UnknownResult::Null,
        {
            {1, "Count", Access::Any, [](TMapForms& forms, TDispatchCall& call) {
                 if (HasArgs(call, 0)) call.ReturnInt(forms.Count());
             }},
            {2, "Add", Access::Any, AddForm},
            {3, "Delete", Access::Method(1), IntMethod<&TMapForms::Delete>},
            {4, "Form", Access::IndexedRead, [](TMapForms& forms, TDispatchCall& call) {
                 ItemByIndexOrName(forms, call, &TMapForms::Item, &TMapForms::Find);
             }},
        }};
    return table;
}

// Show and ShowContext are Access::Any because Access::Method allows just one exact count, while
// they take one or two and none or one. Their handlers must therefore check flag and count before
// reading arguments.
const TDispatchClass& MapFormDispatch()
{
    static const TDispatchTable<TMapForm> table{
        UnknownResult::Null,
        {
            {1, "Caption", Access::ReadWrite, TextProperty<&TMapForm::Caption, &TMapForm::SetCaption>},
            {2, "Code", Access::ReadWrite, TextProperty<&TMapForm::Code, &TMapForm::SetLiveCode>},
            {3, "Name", Access::Read, TextRead<&TMapForm::Name>},
            {4, "Objects", Access::IndexedRead, Objects},
            {5, "Type", Access::Read, IntRead<&TMapForm::Type>},
            {6, "Visible", Access::ReadWrite, Visible},
            {7, "Hide", Access::Method(0), [](TMapForm& form, TDispatchCall& call) {
                 form.Hide();
                 call.ReturnNull();
             }},
            {8, "SetBounds", Access::Method(4), [](TMapForm& form, TDispatchCall& call) {
                 Procedure<int32_t, int32_t, int32_t, int32_t>(
                     call, [&](int32_t l, int32_t t, int32_t w, int32_t h) { form.SetBounds(l, t, w, h); });
             }},
            {9, "Show", Access::Any, Show},
            {10, "ShowContext", Access::Any, ShowContext},
        }};
    return table;
}

}  // namespace kartolo
