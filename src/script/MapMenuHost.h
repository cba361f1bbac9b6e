#pragma once
// What the map menus need of the window system: the host's targets and
// tool bar host, through which TMapMenus builds a menu into a main menu or a
// pop-up menu, shows the pop-up menu and makes tool bars.  The Qt layer
// implements it (formlang/MapMenuBuilder.h); the host sets it on the
// document's menu list when a map opens and clears it before the map goes.

#include <cstdint>

namespace kartolo {

class TMapMenu;

class IMapMenuHost {
public:
    virtual ~IMapMenuHost() = default;

    // Each builds into its target, and does nothing without one.
    virtual void BuildMainMenu(TMapMenu& menu) = 0;
    virtual void BuildPopUpMenu(TMapMenu& menu) = 0;
    // At the screen point, or at the mouse cursor when x < 0 or y <= 0.
    virtual void PopUp(int32_t x, int32_t y) = 0;
    virtual bool HasToolBarHost() const = 0;
    // Refills the bar of that index, or makes a new one.
    virtual void BuildToolBar(TMapMenu& menu, int32_t barIndex) = 0;
};

}  // namespace kartolo
