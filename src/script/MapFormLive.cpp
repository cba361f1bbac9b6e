/*
 * Runs the live window of a form on top of its stored record. Build asks the host for a window,
 * and the other methods pass calls on to it when there is one. Before a window is replaced or
 * dropped, its bounds are copied into the stored fields, so the next window can start from them.
 */
#include "script/MapForm.h"

namespace kartolo {

TMapForm::~TMapForm()
{
    if (m_window) {
        const TFormBounds b = m_window->Bounds();
        SetStoredBounds(b.Left, b.Top, b.Width, b.Height);
    }
}

void TMapForm::ReceiveHost(const TMapFormHost& host)
{
    // A host counts as received once it has CreateWindow or OnEvent; one that brings only
    // ScreenSize is still replaced by a later one.
    if (!m_host.CreateWindow && !m_host.OnEvent) m_host = host;
}

void TMapForm::DropHost()
{
    if (m_window) {
        const TFormBounds b = m_window->Bounds();
        SetStoredBounds(b.Left, b.Top, b.Width, b.Height);
        m_window.reset();
    }
    m_host = {};
}

void TMapForm::Build()
{
    if (m_window) {
        const TFormBounds b = m_window->Bounds();
        SetStoredBounds(b.Left, b.Top, b.Width, b.Height);
        m_window.reset();
    }
    if (m_host.CreateWindow) m_window = m_host.CreateWindow(*this);
}

void TMapForm::Show(int32_t mode, bool rebuild)
{
    if (!m_window || rebuild) Build();
    // A modal show runs a loop in which a script may rebuild the form: the
    // window is held for the length of the call.
    Ref<TMapForm> keep(this);
    if (m_window) m_window->Show(mode);
}

void TMapForm::Hide()
{
    if (m_window && m_window->IsVisible()) m_window->Hide();
}

bool TMapForm::Visible() const { return m_window && m_window->IsVisible(); }

void TMapForm::SetVisible(bool visible)
{
    if (m_window) m_window->SetVisible(visible);
}

void TMapForm::SetLiveCode(std::string code)
{
    // CodeChanged carries no text, so the new code must be stored before the window is told.
    m_code = std::move(code);
    if (m_window) m_window->CodeChanged();
}

void TMapForm::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    if (width >= 0) m_width = width;
    if (height >= 0) m_height = height;
    // The sizes are updated first because centring uses them: a 400 by 300 form on a 1920 by 1080
    // screen gets left 760 and top 390. If only one of the two is negative, both are stored as
    // given.
    if (left < 0 && top < 0) {
        const auto [screenWidth, screenHeight] = m_host.ScreenSize ? m_host.ScreenSize() : std::pair<int32_t, int32_t>{0, 0};
        m_left = int32_t((int64_t(screenWidth) - m_width) / 2);
        m_top = int32_t((int64_t(screenHeight) - m_height) / 2);
    } else {
        m_left = left;
        m_top = top;
    }
    // Comes after the fields are set, since a window is built from the stored record.
    if (!m_window && m_type == MapFormDescribed) Build();
    if (m_window) m_window->SetBounds({m_left, m_top, m_width, m_height});
}

IDispatch* TMapForm::NewControlObject(int32_t index)
{
    if (m_type != MapFormDescribed) return nullptr;
    if (!m_window) Build();
    return m_window ? m_window->NewControlObject(index) : nullptr;
}

IDispatch* TMapForm::NewControlObject(std::string_view name)
{
    if (m_type != MapFormDescribed) return nullptr;
    if (!m_window) Build();
    return m_window ? m_window->NewControlObject(name) : nullptr;
}

void TMapForm::Fire(IDispatch* sender, const std::string& text)
{
    if (m_host.OnEvent) m_host.OnEvent(sender, m_name, text);
}

}  // namespace kartolo
