// Searching and listing must not allocate per employee. Counting needs the
// global allocation functions replaced, so these tests have an executable of
// their own.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <streambuf>

#include "register/employee_manager.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/scripted_source.h"

namespace {

// Searching and listing run over the whole register on every request; they
// must not allocate per employee.
TEST(RegisterAllocationTest, SearchAndListAllocateNothing) {
  std::stringbuf typed;
  StreamInput keyboard(typed);
  std::ostringstream console;
  EmployeeManager manager(keyboard, console, console);
  for (int i = 0; i < 50; ++i) {
    manager.Append(std::make_unique<RegularEmployee>("홍길동", "r", "a",
                                                     Date(2007, 3, 5), 1));
  }
  struct Discard : std::streambuf {
    int overflow(int byte) override { return byte; }
  } sink;
  std::ostream out(&sink);
  const long before = AllocationCount();
  EXPECT_FALSE(manager.FindByName("없는 이름"));
  manager.PrintTable(out);
  EXPECT_EQ(AllocationCount() - before, 0);
}

}  // namespace
