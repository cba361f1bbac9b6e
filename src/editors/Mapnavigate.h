#pragma once
// The navigator and the network state selector of the map component.

#include "editors/MapNavigator.h"
#include "editors/MapStateSelector.h"
