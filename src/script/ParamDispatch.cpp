// Member tables of parameter values and descriptors.

#include "base/Cp1251.h"
#include "model/ObjectParam.h"
#include "model/Param.h"
#include "model/Params.h"
#include "script/DispatchTables.h"

namespace kartolo {
namespace {

void ValueId(TObjectParam& params, TDispatchCall& call)
{
    int32_t index;
    if (call.Args(index)) call.ReturnInt(params.IdAt(index));
}

void ValueName(TObjectParam& params, TDispatchCall& call)
{
    int32_t id;
    if (call.Args(id)) call.ReturnText(params.NameOf(id));
}

// `Value` is read with one argument (the key) and written with two (key,
// value); a text key names the parameter, any other key is its id.
void Value(TObjectParam& params, TDispatchCall& call)
{
    bool read = call.ArgCount() == 1 && (call.Flags() & DISPATCH_PROPERTYGET);
    bool write = call.ArgCount() == 2 && (call.Flags() & DISPATCH_PROPERTYPUT);
    if (!read && !write) return call.Fail(DISP_E_BADPARAMCOUNT);
    const Variant& key = call.Arg(0);
    std::string name;
    std::optional<int32_t> id;
    if (key.vt() == VT_BSTR) name = Cp1251::FromUtf16(key.StringValue());
    else if (!(id = ToInt32(key))) return call.Fail(DISP_E_TYPEMISMATCH);
    if (read) {
        call.ReturnText(id ? params.GetText(*id) : params.GetTextByName(name));
        return;
    }
    std::string text = Cp1251::FromUtf16(ToText(call.Arg(1)));
    if (id) params.SetText(*id, text);
    else params.SetTextByName(name, text);
    call.ReturnNull();
}

}  // namespace

const TDispatchClass& ObjectParamDispatch()
{
    static const TDispatchTable<TObjectParam> table{
        UnknownResult::Zero,
        {
            {1, "Count", Access::Read, IntRead<&TObjectParam::Count>},
            {2, "ID", Access::Method(1), ValueId},
            {3, "Name", Access::Method(1), ValueName},
            {4, "Value", Access::Any, Value},
        }};
    return table;
}

// Descriptors have no script members.
const TDispatchClass& ParamsDispatch()
{
    static const TDispatchTable<TParams> table{UnknownResult::Zero, {}};
    return table;
}

const TDispatchClass& ParamDispatch()
{
    static const TDispatchTable<TParam> table{UnknownResult::Zero, {}};
    return table;
}

}  // namespace kartolo
