#pragma once
// The count of news made in a test program that counts them, for tests
// that check that some work allocates nothing: allocations() before and
// after it. The counting operator new is in
// tests/support/counting_new.hpp, included from exactly one file of the
// program.

#include <atomic>

namespace testsupport {
inline std::atomic<long long> gAllocations{0};
// The news made so far, on any thread.
inline long long allocations() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace testsupport
