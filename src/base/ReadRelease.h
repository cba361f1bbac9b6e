#pragma once
// The owner of a buffer that a reader goes through once, front to back: told
// where the reading will not come back behind, it may give that memory back
// before the reading is done.

#include <cstddef>

namespace kartolo {

class TReadRelease {
public:
    virtual void ReleaseBefore(size_t offset) = 0;

protected:
    ~TReadRelease() = default;
};

}  // namespace kartolo
