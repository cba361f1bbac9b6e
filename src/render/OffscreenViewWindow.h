#pragma once
// A view window over any surface: pictures are memory surfaces of that
// surface and are copied onto it when presented.  Tests give it a
// RecordingCanvas, the command line a QtCanvas.

#include "base/ViewWindow.h"
#include "render/PagePainter.h"

namespace kartolo {

class TOffscreenViewWindow final : public IViewWindow {
public:
    // The target stays the caller's and must outlive the window.
    explicit TOffscreenViewWindow(Canvas& target) : m_target(target) {}

    // The page that PaintNow paints; none paints nothing.
    void ShowPage(TMapPage* page) { m_page = page; }

    TSize ClientSize() const override { return m_target.Size(); }
    std::unique_ptr<Canvas> CreatePicture(int32_t width, int32_t height) override
    {
        return m_target.CreateMemorySurface(width, height);
    }
    void PresentPicture(const Canvas& picture, int32_t left, int32_t top) override
    {
        const TSize size = picture.Size();
        m_target.CopySurface(picture, left, top, size.Width, size.Height);
        ++m_presented;
    }
    void PaintNow() override
    {
        if (m_page) PaintPage(m_page);
    }

    // How many pictures were shown.
    int Presented() const { return m_presented; }

private:
    Canvas& m_target;
    TMapPage* m_page = nullptr;
    int m_presented = 0;
};

}  // namespace kartolo
