#pragma once
// A counting operator new (tests/support/allocation_count.hpp reads the
// count). Include it from exactly one file of a test program: it replaces
// the global operator new and delete (counted, then malloc and free) in
// every test of the program.

#include <cstdlib>
#include <new>

#include "tests/support/allocation_count.hpp"

namespace testsupport {
// Out of line, so the compiler pairs no inlined free with a new.
[[gnu::noinline]] inline void release(void* p) noexcept { std::free(p); }
}  // namespace testsupport

void* operator new(std::size_t n) {
  testsupport::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
// The nothrow forms too (libraries loaded at run time, the GL driver's among
// them, call them), so every new this program's delete frees is ours.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  testsupport::gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { testsupport::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { testsupport::release(p); }
void operator delete(void* p) noexcept { testsupport::release(p); }
void operator delete[](void* p) noexcept { testsupport::release(p); }
void operator delete(void* p, std::size_t) noexcept { testsupport::release(p); }
void operator delete[](void* p, std::size_t) noexcept { testsupport::release(p); }
