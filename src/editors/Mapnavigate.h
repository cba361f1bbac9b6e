#pragma once
// The navigator and the network state selector of the map component.

#include "editors/MapNavigate.h"
#include "editors/MapStateSelector.h"
