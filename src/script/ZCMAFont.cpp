#include "script/ZCMAFont.h"

#include "base/Cp1251.h"
#include "script/DispatchTables.h"

namespace kartolo {
namespace {

void Name(TZCMAFont& wrapper, TDispatchCall& call)
{
    IScriptFont& font = wrapper.Font();
    if (call.HasResult()) return call.ReturnText(font.Name());
    if (call.Arg(0).vt() == VT_BSTR) font.SetName(Cp1251::FromUtf16(call.Arg(0).StringValue()));
}

// An integer member of the font: read, or written with the integer conversion.
template <int32_t (IScriptFont::*Get)() const, void (IScriptFont::*Set)(int32_t)>
void Number(TZCMAFont& wrapper, TDispatchCall& call)
{
    IScriptFont& font = wrapper.Font();
    if (call.HasResult()) return call.ReturnInt((font.*Get)());
    if (auto value = ToInt32(call.Arg(0))) (font.*Set)(*value);
}

// Writing adds the styles whose bits are set; none is ever taken away.
void Style(TZCMAFont& wrapper, TDispatchCall& call)
{
    IScriptFont& font = wrapper.Font();
    if (call.HasResult()) return call.ReturnInt(font.Style());
    if (auto value = ToInt32(call.Arg(0))) font.SetStyle(font.Style() | (*value & FontStyle::All));
}

}  // namespace

const TDispatchClass& ZCMAFontDispatch()
{
    static const TDispatchTable<TZCMAFont> table{
        UnknownResult::Null,
        {
            {0, "Name", Access::Any, Name},
            {1, "Color", Access::Any, Number<&IScriptFont::Color, &IScriptFont::SetColor>},
            {2, "Size", Access::Any, Number<&IScriptFont::Size, &IScriptFont::SetSize>},
            {3, "Style", Access::Any, Style},
        }};
    return table;
}

}  // namespace kartolo
