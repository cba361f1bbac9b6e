#pragma once
// A viewer host without a window, for tests of the session and of the
// windows built on it: it hands out a document, counts repaints and says
// the map is 800 × 600 pixels; every other request does nothing.

#include <string>

#include "viewer/core/ViewerHost.h"

namespace kartolo::test {

class StubViewerHost final : public TViewerHost {
public:
    explicit StubViewerHost(TMapDocument* doc = nullptr) : document(doc) {}

    TMapDocument* Document() const override { return document; }
    void OpenMap(const std::string&) override {}
    void SelectPage(int) override {}
    void RepaintMap() override { ++repaints; }
    void RebuildPagesMenu() override {}
    bool Visible() const override { return true; }
    void SetVisible(bool) override {}
    void SetMapCursor(TMapCursorShape) override {}
    int32_t MapWidth() const override { return 800; }
    int32_t MapHeight() const override { return 600; }

    TMapDocument* document = nullptr;
    int repaints = 0;
};

}  // namespace kartolo::test
