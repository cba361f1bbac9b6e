#pragma once
// A page that becomes current is painted at once.  Painting lives above the
// model, so the renderer installs the routine that does it; until then (and
// in tests of the model alone) nothing is painted.

namespace kartolo {

class TMapPage;

using PaintPageRoutine = void (*)(TMapPage* page);

void SetPaintPageRoutine(PaintPageRoutine routine);
void PaintPageNow(TMapPage* page);

}  // namespace kartolo
