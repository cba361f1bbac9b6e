#pragma once
// What the model tells the layers editor that shows a page: the editor
// refreshes its lists after every change of the layer list and forgets a page
// that is deleted.  The editor (in the UI) implements it.

namespace kartolo {

class TMapPage;

class ILayersEditorLink {
public:
    virtual ~ILayersEditorLink() = default;
    virtual void ShowPage(TMapPage* page) = 0;
    virtual void LayersChanged(TMapPage* page) = 0;
    virtual void DetachPage(TMapPage* page) = 0;
};

}  // namespace kartolo
