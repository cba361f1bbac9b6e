#pragma once
// The document's ordered pages, the current page, and the view window and
// layers editor that every page is handed.

#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/RefCounted.h"
#include "model/MapPage.h"

namespace kartolo {

class TMapPages : public TRefCounted {
public:
    explicit TMapPages(TMapDocument* document) : m_document(document) {}

    int Count() const { return int(m_pages.size()); }
    TMapPage* Page(int index) const;
    int CurrentPageIndex() const { return m_currentPage; }
    TMapPage* CurrentPage() const { return Page(m_currentPage); }

    // Append a page and make it current; returns the current index.
    int Add() { return Add(TPageGeo::DefaultRadius, TPageGeo::DefaultDiscret); }
    int Add(int32_t radius, int32_t discret);
    void Delete(int index);
    // From -1 to Count() - 1; anything else changes nothing.
    void SetCurrentPage(int index);
    void Clear();

    void SetView(IViewWindow* window, int32_t top, int32_t height, int32_t width, int32_t left);
    void SetLayerListObserver(ILayerListObserver* observer);
    ILayerListObserver* LayerListObserver() const { return m_layerListObserver; }

    size_t Read(const ByteReader& in, size_t offset);
    void Write(ByteWriter& out) const;

private:
    TMapDocument* m_document;
    std::vector<Ref<TMapPage>> m_pages;
    IViewWindow* m_viewWindow = nullptr;
    TViewRect m_viewRect;
    ILayerListObserver* m_layerListObserver = nullptr;
    int m_currentPage = -1;
};

}  // namespace kartolo
