/*
 * Replaces the global operator new and delete with malloc and free, numbering allocations from 0
 * so that one can be picked to fail.
 */
#include "tests/support/counting_allocator.h"

#include <cstdlib>
#include <new>

namespace {

long allocations = 0;
long failing = -1;

}  // namespace

long AllocationCount() { return allocations; }

void FailAllocation(long later) {
  // After 5 allocations, a `later` of 2 gives 7: numbers 5 and 6 succeed, then 7 throws.
  failing = later < 0 ? -1 : allocations + later;
}

void* operator new(std::size_t size) {
  if (allocations++ == failing) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
