#pragma once
// The components of our own that forms can host by class id: the map
// control (its automation object is the map document it shows) and a text
// banner (Text, Color, BackColor).  docs/forms.md lists their class ids.

#include "base/Guid.h"

namespace kartolo {

// {E170848A-6751-4D85-B882-516B28B5F63D}
inline constexpr TGuid CLSID_ZelCityMap{0xE170848A, 0x6751, 0x4D85, {0xB8, 0x82, 0x51, 0x6B, 0x28, 0xB5, 0xF6, 0x3D}};
// {A9AC4B7C-3FC2-460F-A42D-B07F0E474D96}
inline constexpr TGuid CLSID_ZDTextBanner{0xA9AC4B7C, 0x3FC2, 0x460F, {0xA4, 0x2D, 0xB0, 0x7F, 0x0E, 0x47, 0x4D, 0x96}};

inline constexpr const char* ProgID_ZelCityMap = "Kartolo.ZelCityMap";
inline constexpr const char* ProgID_ZDTextBanner = "Kartolo.TextBanner";

// Idempotent.
void RegisterOwnComponents();

}  // namespace kartolo
