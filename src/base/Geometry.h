#pragma once
// Plain integer geometry in map units or pixels.

#include <cstdint>

namespace kartolo {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int32_t Width = 0;
    int32_t Height = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// A box as the model stores it: top-left corner and size.
struct TBox {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    friend bool operator==(const TBox&, const TBox&) = default;
};

}  // namespace kartolo
