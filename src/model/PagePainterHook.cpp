/*
 * Forwards a page to the installed routine, doing nothing when either one is null.
 */
#include "model/PagePainterHook.h"

namespace kartolo {
namespace {

PaintPageRoutine g_paintPage = nullptr;

}  // namespace

void SetPaintPageRoutine(PaintPageRoutine routine) { g_paintPage = routine; }

void PaintPageNow(TMapPage* page)
{
    if (g_paintPage && page) g_paintPage(page);
}

}  // namespace kartolo
