/*
 * Converts between a box's corner and its centre. The sums are made in double, so they cannot
 * overflow 32 bits before TruncToInt32 narrows them.
 */
#include "viewer/automation/MobilePlace.h"

#include "base/SafeMath.h"
#include "model/MapObject.h"

namespace kartolo {

TPoint MobileCentre(const TMapObject& mobile)
{
    return {TruncToInt32(double(mobile.X()) + mobile.Width() / 2),
            TruncToInt32(double(mobile.Y()) + mobile.Height() / 2)};
}

void PlaceMobile(TMapObject& mobile, TPoint centre)
{
    mobile.SetPosition(TruncToInt32(double(centre.X) - mobile.Width() / 2),
                       TruncToInt32(double(centre.Y) - mobile.Height() / 2));
}

}  // namespace kartolo
