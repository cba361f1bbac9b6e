#pragma once
// The property editor and the layer inspector of the map component, with the
// windows behind them.

#include "editors/MapLayerInspector.h"
#include "editors/MapLayersEdit.h"
#include "editors/MapObjEdit.h"
#include "editors/MapPropertyInspector.h"
