#pragma once
// What the pages report about their layer lists: a page became current, a
// page's list of layers or network levels changed, a page is about to go.
// A view of the lists (the layers editor) observes them to stay in step.

namespace kartolo {

class TMapPage;

class ILayerListObserver {
public:
    virtual ~ILayerListObserver() = default;
    virtual void PageShown(TMapPage* page) = 0;
    virtual void LayerListChanged(TMapPage* page) = 0;
    virtual void PageRemoved(TMapPage* page) = 0;
};

}  // namespace kartolo
