#pragma once
// What a map form needs of the window system, and what the host hands the
// form list: the port through which the core shows, hides, positions and
// reads the live window of a form, without knowing any widget.  The Qt
// layer implements it (formlang/MapFormWindow.h); a host installs it with
// its event handler on the document's form list.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kartolo {

class IDispatch;
class TMapForm;

struct TFormBounds {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

class IMapFormWindow {
public:
    virtual ~IMapFormWindow() = default;

    // Show modes: 1 and 2 modal (the call returns when the window closes), 3 and 4
    // plain, 5 at the cursor closing on deactivation, 6 to 9 docked into the dock host
    // at its left, right, top or bottom; any other mode prepares without showing.
    virtual void Show(int32_t mode) = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // The form's code changed: an HTML page or a text is replaced at once.
    virtual void CodeChanged() = 0;
    virtual void SetBounds(const TFormBounds& bounds) = 0;
    virtual TFormBounds Bounds() const = 0;
    // A new script object (first reference to the caller) over a control of
    // a described form: the i-th placed directly on the window, or the first
    // named so, depth first.  None when there is no such control.
    virtual IDispatch* NewControlObject(int32_t index) = 0;
    virtual IDispatch* NewControlObject(std::string_view cp1251Name) = 0;
};

// The sender is the clicked control's script object (none for a link);
// texts in Windows-1251.
using MapFormEventHandler =
    std::function<void(IDispatch* sender, const std::string& formName, const std::string& text)>;

struct TMapFormHost {
    // Makes the live window of a form, built from its stored record; none
    // when there is no window system.
    std::function<std::unique_ptr<IMapFormWindow>(TMapForm& form)> CreateWindow;
    // The screen's size, for centring (width, height).
    std::function<std::pair<int32_t, int32_t>()> ScreenSize;
    MapFormEventHandler OnEvent;
};

}  // namespace kartolo
