#pragma once
// Counts the bytes the program holds through operator new, and the most it
// held since the last reset, so that a test can say how much memory a piece
// of work needed at its peak.  The counting operators are replaced for the
// whole model test program (AllocationCounter.cpp).

#include <cstddef>

namespace kartolo::test {

size_t AllocatedBytes();
size_t PeakAllocatedBytes();
// Starts a new peak from what is held now.
void ResetAllocationPeak();

}  // namespace kartolo::test
