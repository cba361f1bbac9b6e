#pragma once
// The script object of a font that belongs to someone else (a form
// control): the font must outlive the wrapper.  Members are numbered from 0;
// a call reads when it has a result slot and writes its first argument when
// it has none.  Flags and argument counts are not checked, a value of the
// wrong type changes nothing, and every call succeeds.

#include "base/RefCounted.h"
#include "script/ScriptFont.h"

namespace kartolo {

class TZCMAFont final : public TRefCounted {
public:
    explicit TZCMAFont(IScriptFont& font) : m_font(&font) {}

    IScriptFont& Font() const { return *m_font; }

private:
    ~TZCMAFont() override = default;

    IScriptFont* m_font;
};

}  // namespace kartolo
