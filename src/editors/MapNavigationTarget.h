#pragma once
// What a coordinate navigator moves: the map control implements it, so the
// navigator needs nothing of the control but these three calls.

namespace kartolo {

class TMapNavigate;
class TMapPage;

class IMapNavigationTarget {
public:
    virtual ~IMapNavigationTarget() = default;
    // The page whose view origin the navigators show, or none.
    virtual TMapPage* CurrentPage() const = 0;
    // Moves the view to the navigators' coordinates.
    virtual void Navigate() = 0;
    // The navigator is going; the target forgets it if it still holds it.
    virtual void NavigatorGone(TMapNavigate* navigator) = 0;
};

}  // namespace kartolo
