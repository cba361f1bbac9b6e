#pragma once
// What a test may ask of the address checker where the build has one
// (KARTOLO_TEST_ASAN is then defined, and the checker's interfaces are in).

#if defined(__SANITIZE_ADDRESS__)
#define KARTOLO_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KARTOLO_TEST_ASAN 1
#endif
#endif

#ifdef KARTOLO_TEST_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace kartolo::test {

// Whether the checker fences the memory off; always true without the
// checker (nothing to see there).
inline bool Fenced(const void* block)
{
#ifdef KARTOLO_TEST_ASAN
    return __asan_address_is_poisoned(block) != 0;
#else
    (void)block;
    return true;
#endif
}

// Whether the checker lets the memory be used; always true without it.
inline bool Open(const void* block)
{
#ifdef KARTOLO_TEST_ASAN
    return __asan_address_is_poisoned(block) == 0;
#else
    (void)block;
    return true;
#endif
}

}  // namespace kartolo::test
