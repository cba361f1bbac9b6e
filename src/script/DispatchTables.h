#pragma once
// The member table of each class of the script object model, one accessor
// per class, defined in the *Dispatch.cpp file of its group.  The registry
// (DispatchRegistry.cpp) is the one place that lists them all.

#include "script/Dispatch.h"

namespace kartolo {

// DocumentDispatch.cpp
const TDispatchClass& MapDocumentDispatch();
const TDispatchClass& MapPagesDispatch();
const TDispatchClass& MapPageDispatch();
const TDispatchClass& MapLevelsDispatch();
// LayerDispatch.cpp
const TDispatchClass& MapObjectsDispatch();
const TDispatchClass& MapObjectDispatch();
// MarkDispatch.cpp
const TDispatchClass& MapMarksDispatch();
const TDispatchClass& MapMarkDispatch();
// ParamDispatch.cpp
const TDispatchClass& ObjectParamDispatch();
const TDispatchClass& ParamsDispatch();
const TDispatchClass& ParamDispatch();
// CommDispatch.cpp
const TDispatchClass& MapCommLevelsDispatch();
const TDispatchClass& MapCommsDispatch();
const TDispatchClass& MapCommDispatch();
const TDispatchClass& MapCommNodeDispatch();
const TDispatchClass& MapCommStatusDispatch();
const TDispatchClass& MapCommTracesDispatch();
// FormDispatch.cpp
const TDispatchClass& MapFormsDispatch();
const TDispatchClass& MapFormDispatch();
// MenuDispatch.cpp
const TDispatchClass& MapMenusDispatch();
const TDispatchClass& MapMenuDispatch();
const TDispatchClass& MapMenuItemDispatch();
// The wrappers: ZCMAFont.cpp, ZCMAStrings.cpp, ZCMABitmap.cpp
const TDispatchClass& ZCMAFontDispatch();
const TDispatchClass& ZCMAStringsDispatch();
const TDispatchClass& ZCMABitmapDispatch();

}  // namespace kartolo
