#pragma once
// What the viewer's windows may ask of the main window through the session:
// the few operations that need the map control or the screen.  The main
// window implements it; a test can implement it without any window.

#include <cstdint>
#include <string>

namespace kartolo {

class TMapDocument;
class TMapPage;

enum class TMapCursorShape { Default, HandPoint };

class TViewerHost {
public:
    virtual ~TViewerHost() = default;

    // The control's document; it is replaced when another map is opened.
    virtual TMapDocument* Document() const = 0;
    // Opens a map file as the open command does (route state cleared, page 0).
    virtual void OpenMap(const std::string& fileName) = 0;
    // Makes the page with this index current (ignored outside the range).
    virtual void SelectPage(int index) = 0;
    virtual void RepaintMap() = 0;
    // The pages menu follows the document's current page and selects it.
    virtual void RebuildPagesMenu() = 0;
    // Whether the main window is shown; automation clients show and hide it.
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetMapCursor(TMapCursorShape shape) = 0;
    // The map control's client size in pixels, for keeping a point in view.
    virtual int32_t MapWidth() const = 0;
    virtual int32_t MapHeight() const = 0;
};

}  // namespace kartolo
