#pragma once
// The route parameters dialog of the dialog library, shared by the main
// menu's "Проложить маршрут" and the route table's double click.

#include <string>

#include "viewer/core/RouteParams.h"

namespace kartolo {

class TViewerSession;
class TZelDialogs;

// The dialog over a block filled from `params`; whatever the block holds
// afterwards is taken back, whichever way the dialog closed (without the
// library the block, and so `params`, stay as they were).
void EditRouteParams(const TZelDialogs& dialogs, const std::string& utf8Caption, TRouteParams& params);

// A new route from the defaults as the dialog returns them; nothing without
// a routes layer.
void LayNewRoute(TViewerSession& session, const TZelDialogs& dialogs);

}  // namespace kartolo
