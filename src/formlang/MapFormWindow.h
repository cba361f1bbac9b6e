#pragma once
// The live window of a map form: a text in a centred, word-wrapped label, an
// HTML page in a browser 20 pixels wider than the window (its scroll bar
// outside the visible area) whose every navigation is decided beforehand,
// or the controls of a form description with the form's click handler.

#include <QDialog>
#include <QPointer>

#include "formlang/MapFormDialog.h"
#include "script/MapFormWindow.h"

namespace kartolo {

class TMapFormWindow final : public IMapFormWindow {
public:
    // `dockHost` receives the docked shows (modes 6 to 9); none shows them as plain windows.
    TMapFormWindow(TMapForm& form, QWidget* dockHost);
    ~TMapFormWindow() override;

    void Show(int32_t mode) override;
    void Hide() override;
    bool IsVisible() const override;
    void SetVisible(bool visible) override;
    void CodeChanged() override;
    void SetBounds(const TFormBounds& bounds) override;
    TFormBounds Bounds() const override;
    IDispatch* NewControlObject(int32_t index) override;
    IDispatch* NewControlObject(std::string_view cp1251Name) override;

    // The window itself, none once the application has destroyed it.
    TMapFormDialog* Dialog() const { return m_dialog; }

private:
    void Fill();
    void Prepare(Qt::WindowFlags flags, QWidget* parent);
    void PlaceAtCursor();

    TMapForm& m_form;
    QPointer<QWidget> m_dockHost;
    QPointer<TMapFormDialog> m_dialog;
};

// The window system of map forms for a host: windows, the screen's size,
// docked shows into `dockHost`.  The host adds its event handler.
TMapFormHost MakeMapFormHost(QWidget* dockHost);

// The link rule of HTML forms: "about:blank" proceeds; anything else is
// cancelled, and when it holds "about:blank" the text after a leading
// "about:blank" goes to the form's handler.  True when it proceeds.
bool FollowFormLink(TMapForm& form, const std::string& url);

}  // namespace kartolo
