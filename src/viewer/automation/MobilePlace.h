#pragma once
// Where a mobile object is: the centre of its box.

#include <cstdint>

#include "base/Geometry.h"

namespace kartolo {

class TMapObject;

TPoint MobileCentre(const TMapObject& mobile);
// Moves the object so that its centre is `centre`.
void PlaceMobile(TMapObject& mobile, TPoint centre);

}  // namespace kartolo
