#pragma once
// The global `Viewer` of a map's scripts: the few things of the main window
// a script may ask for.  It is a dispatch object like the map's own, so
// the one script bridge reaches it by its member names:
//   Repaint()          the map is drawn again
//   CenterOn(x, y)     the view's centre goes to the point (current page, map units)
//   MessageBox(text)   an information box "Kartolo" with the text
//   Status(text)       the text in the status bar's first panel
// A script may keep the object after its window has gone; its members then
// fail instead of reaching a dead window.

#include <cstdint>
#include <string>

#include "base/RefCounted.h"

namespace kartolo {

class IViewerScriptTarget {
public:
    virtual ~IViewerScriptTarget() = default;
    virtual void ScriptRepaint() = 0;
    virtual void ScriptCenterOn(int32_t x, int32_t y) = 0;
    // Texts are UTF-8.
    virtual void ScriptMessageBox(const std::string& text) = 0;
    virtual void ScriptStatus(const std::string& text) = 0;
};

class TViewerScriptObject final : public TRefCounted {
public:
    explicit TViewerScriptObject(IViewerScriptTarget* target) : m_target(target) {}

    IViewerScriptTarget* Target() const { return m_target; }
    void Detach() { m_target = nullptr; }

    HRESULT GetIDsOfNames(const TGuid&, const char16_t* const* names, uint32_t count, uint32_t,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID id, const TGuid&, uint32_t, uint16_t flags, DispParams* params, Variant* result, void*,
                   uint32_t* argErr) override;

private:
    IViewerScriptTarget* m_target;
};

}  // namespace kartolo
