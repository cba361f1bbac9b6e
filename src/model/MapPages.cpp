/*
 * Keeps an ordered list of pages, one of them current, and hands each page the same view window,
 * rectangle and layer list observer. These are remembered as well as passed on, so that pages
 * added later get them too. Adding and deleting end in SetCurrentPage, which repaints the page's
 * window and tells the observer; clearing and reading are built from those two.
 */
#include "model/MapPages.h"

#include "base/Chunk.h"
#include "base/ViewWindow.h"
#include "model/LayerListObserver.h"

namespace kartolo {

TMapPage* TMapPages::Page(int index) const
{
    return index >= 0 && index < Count() ? m_pages[size_t(index)].Get() : nullptr;
}

int TMapPages::Add(int32_t radius, int32_t discret)
{
    auto page = MakeRef<TMapPage>(m_document, radius, discret);
    page->SetView(m_viewWindow, m_viewRect.Top, m_viewRect.Height, m_viewRect.Width, m_viewRect.Left);
    page->SetLayerListObserver(m_layerListObserver);
    m_pages.push_back(std::move(page));
    SetCurrentPage(Count() - 1);
    return m_currentPage;
}

void TMapPages::Delete(int index)
{
    TMapPage* page = Page(index);
    if (!page) return;
    // The observer hears of the page while the list still holds it; after the erase the pointer
    // could dangle.
    if (m_layerListObserver) m_layerListObserver->PageRemoved(page);
    page->SetLayerListObserver(nullptr);
    m_pages.erase(m_pages.begin() + index);
    // The old index may now name another page or none, so the last page becomes current; with no
    // pages left that is -1, which SetCurrentPage accepts.
    m_currentPage = -1;
    SetCurrentPage(Count() - 1);
}

void TMapPages::SetCurrentPage(int index)
{
    if (index < -1 || index >= Count()) return;
    m_currentPage = index;
    TMapPage* page = CurrentPage();
    if (!page) return;
    if (IViewWindow* window = page->ViewWindow()) window->PaintNow();
    if (m_layerListObserver) m_layerListObserver->PageShown(page);
}

void TMapPages::Clear()
{
    while (Count() > 0) Delete(Count() - 1);
}

void TMapPages::SetView(IViewWindow* window, int32_t top, int32_t height, int32_t width, int32_t left)
{
    m_viewWindow = window;
    m_viewRect = {top, left, width, height};
    for (const auto& page : m_pages) page->SetView(window, top, height, width, left);
}

void TMapPages::SetLayerListObserver(ILayerListObserver* observer)
{
    m_layerListObserver = observer;
    for (const auto& page : m_pages) page->SetLayerListObserver(observer);
}

size_t TMapPages::Read(const ByteReader& in, size_t offset)
{
    Clear();
    auto chunk = ReadChunkHeader(in, offset);
    if (!chunk) return 0;
    if (chunk->tag != PageTag::Pages) return chunk->End();
    ByteReader payload = PayloadReader(in, *chunk);
    size_t pos = payload.Pos();
    while (pos && pos < payload.Limit()) {
        // Add makes the new page current, so CurrentPage() is the one to fill.
        Add();
        pos = CurrentPage()->Read(payload, pos);
    }
    return chunk->End();
}

void TMapPages::Write(ByteWriter& out) const
{
    ChunkScope pages(out, PageTag::Pages);
    for (const auto& page : m_pages) page->Write(out);
}

}  // namespace kartolo
