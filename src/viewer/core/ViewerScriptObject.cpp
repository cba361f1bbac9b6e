/*
 * Exposes four window operations to scripts through one dispatch table. GetIDsOfNames turns a
 * member name into its id, and Invoke finds that id in the same table and runs the handler behind
 * it. The handlers reach the window through TargetOf, which reads the pointer held by the script
 * object, and give null back to the script once the window has done the work. After Detach the
 * pointer is null, so such a call ends with E_FAIL.
 */
#include "viewer/core/ViewerScriptObject.h"

#include "script/Dispatch.h"

namespace kartolo {
namespace {

// The target, or none with the call failed: the window is gone.
IViewerScriptTarget* TargetOf(TViewerScriptObject& viewer, TDispatchCall& call)
{
    if (!viewer.Target()) call.Fail(E_FAIL);
    return viewer.Target();
}

// Any value a script passes shows as its text.
std::string TextArgument(TDispatchCall& call) { return Utf16ToUtf8(ToText(call.Arg(0))); }

void Repaint(TViewerScriptObject& viewer, TDispatchCall& call)
{
    if (IViewerScriptTarget* target = TargetOf(viewer, call)) target->ScriptRepaint(), call.ReturnNull();
}

void CenterOn(TViewerScriptObject& viewer, TDispatchCall& call)
{
    // The arguments are read before the target is asked for, so arguments that do not fit end the
    // call whether or not a window is there.
    int32_t x = 0, y = 0;
    if (!call.Args(x, y)) return;
    if (IViewerScriptTarget* target = TargetOf(viewer, call)) target->ScriptCenterOn(x, y), call.ReturnNull();
}

void MessageBox(TViewerScriptObject& viewer, TDispatchCall& call)
{
    if (IViewerScriptTarget* target = TargetOf(viewer, call)) target->ScriptMessageBox(TextArgument(call)), call.ReturnNull();
}

void Status(TViewerScriptObject& viewer, TDispatchCall& call)
{
    if (IViewerScriptTarget* target = TargetOf(viewer, call)) target->ScriptStatus(TextArgument(call)), call.ReturnNull();
}

const TDispatchClass& ViewerScriptDispatch()
{
    // Built on the first call and shared by all viewer objects. The number in Access::Method has
    // to agree with what the handler reads: 2 for CenterOn's x and y, 1 where TextArgument takes
    // Arg(0).
    static const TDispatchTable<TViewerScriptObject> table{
        UnknownResult::Null,
        {
            {1, "Repaint", Access::Method(0), Repaint},
            {2, "CenterOn", Access::Method(2), CenterOn},
            {3, "MessageBox", Access::Method(1), MessageBox},
            {4, "Status", Access::Method(1), Status},
        }};
    return table;
}

}  // namespace

HRESULT TViewerScriptObject::GetIDsOfNames(const TGuid&, const char16_t* const* names, uint32_t count, uint32_t,
                                           DISPID* ids)
{
    return TableGetIDsOfNames(&ViewerScriptDispatch(), names, count, ids);
}

HRESULT TViewerScriptObject::Invoke(DISPID id, const TGuid&, uint32_t, uint16_t flags, DispParams* params,
                                    Variant* result, void*, uint32_t* argErr)
{
    return TableInvoke(&ViewerScriptDispatch(), *this, id, flags, params, result, argErr);
}

}  // namespace kartolo
