// Every allocation of this test program is counted, so a test can tell that
// an operation allocates nothing. Replacing the global allocation functions
// affects the whole program, so these tests have an executable of their own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <sstream>
#include <streambuf>

#include "register/employee_manager.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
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

namespace {

// Searching and listing run over the whole register on every request; they
// must not allocate per employee.
TEST(RegisterAllocationTest, SearchAndListAllocateNothing) {
  std::stringbuf typed;
  StreamInput keyboard(typed);
  std::ostringstream console;
  EmployeeManager manager(keyboard, console);
  for (int i = 0; i < 50; ++i) {
    manager.Append(std::make_unique<RegularEmployee>("홍길동", "r", "a",
                                                     Date(2007, 3, 5), 1));
  }
  struct Discard : std::streambuf {
    int overflow(int byte) override { return byte; }
  } sink;
  std::ostream out(&sink);
  const long before = allocations;
  EXPECT_EQ(manager.FindByName("없는 이름"), -1);
  manager.PrintTable(out);
  EXPECT_EQ(allocations - before, 0);
}

}  // namespace
