/*
 * Carries route parameters through the dialog library and starts new routes from the result.
 */
#include "viewer/RouteParamsDialog.h"

#include "base/Cp1251.h"
#include "dialogs/Tzeldialogs.h"
#include "viewer/core/ViewerSession.h"

namespace kartolo {

void EditRouteParams(const TZelDialogs& dialogs, const std::string& utf8Caption, TRouteParams& params)
{
    TRouteParamsBlock block = RouteParamsBlock(params);
    // The caption and description are converted from UTF-8 to Windows-1251 for the dialog library.
    dialogs.FreeDialog(Cp1251::FromUtf8(utf8Caption), Cp1251::FromUtf8(RouteParamsDescription), block,
                       RouteParamsWidth, RouteParamsHeight);
    params = RouteParamsFromBlock(block);
}

void LayNewRoute(TViewerSession& session, const TZelDialogs& dialogs)
{
    // Tested before the dialog opens, so nobody fills in parameters for a route that cannot be
    // laid.
    if (!session.RoutesLayer()) return;
    TRouteParams params;
    EditRouteParams(dialogs, RouteParamsCaption, params);
    session.BeginRoute(params);
}

}  // namespace kartolo
