#include "register/employee_slots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

// An employee that notes its own destruction in a shared log.
class Tracked : public Employee {
 public:
  Tracked(const char* name, std::string* log)
      : Employee(name, "", "", Date(1, 1, 1)), log_(log) {}
  ~Tracked() override { *log_ += Name().CStr() + std::string(" "); }
  std::int64_t ComputePay() const override { return 0; }
  const char* KindName() const override { return "tested"; }
  EmployeeKind Kind() const override { return EmployeeKind::kRegular; }

 private:
  std::string* log_;
};

// Every name looks alike to the scan, so only the name comparison can tell.
NameFingerprint SameForAll(const char*) { return 7; }

class SlotsTest : public ::testing::Test {
 protected:
  void Add(EmployeeSlots& slots, const std::string& name) {
    slots.Append(std::make_unique<Tracked>(name.c_str(), &destroyed));
  }
  static std::string Names(const EmployeeSlots& slots) {
    std::string names;
    for (std::int32_t i = 0; i < slots.Count(); ++i) {
      names += slots[i]->Name().CStr() + std::string(" ");
    }
    return names;
  }

  std::string destroyed;
};

// Each case runs with the real fingerprints and with fingerprints that all
// collide, over more employees than one scan block holds, so that matches
// fall in the first block, across block borders and in the tail.
TEST_F(SlotsTest, FindByNameReturnsTheFirstEqualName) {
  for (const EmployeeSlots::Fingerprinter fingerprinter :
       {&FingerprintOf, &SameForAll}) {
    EmployeeSlots slots(fingerprinter);
    for (int i = 0; i < 200; ++i) Add(slots, "e" + std::to_string(i));
    Add(slots, "e63");     // 200: a second e63, only the first is found
    Add(slots, "e199");    // 201
    Add(slots, "홍길동");  // 202
    Add(slots, "");        // 203
    const struct {
      const char* name;
      std::int32_t index;
    } cases[] = {
        {"e0", 0},     {"e63", 63},   {"e64", 64},     {"e127", 127},
        {"e128", 128}, {"e199", 199}, {"홍길동", 202}, {"", 203},
        {"e", -1},     {"e1999", -1}, {"홍길", -1},    {"e0 ", -1},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(slots.FindByName(c.name), c.index)
          << '"' << c.name
          << "\" same fingerprints: " << (fingerprinter == &SameForAll);
    }
  }
}

// Two real names whose fingerprints are equal.
TEST_F(SlotsTest, CollidingFingerprintsAreToldApartByName) {
  ASSERT_EQ(FingerprintOf("e84"), FingerprintOf("e276"));
  EmployeeSlots slots;
  Add(slots, "e276");
  Add(slots, "e84");
  EXPECT_EQ(slots.FindByName("e84"), 1);
  EXPECT_EQ(slots.FindByName("e276"), 0);
  slots.RemoveAt(0);
  EXPECT_EQ(slots.FindByName("e84"), 0);
  EXPECT_EQ(slots.FindByName("e276"), -1);
}

TEST_F(SlotsTest, FingerprintsDependOnEveryByte) {
  const char* const names[] = {
      "", "a", "b", "ab", "ba", "홍길동", "홍길둥", "사원00001", "사원00010"};
  for (const char* a : names) {
    for (const char* b : names) {
      if (a == b) continue;
      EXPECT_NE(FingerprintOf(a), FingerprintOf(b)) << a << " / " << b;
    }
  }
}

TEST_F(SlotsTest, RemovalDestroysOneAndKeepsTheOrder) {
  EmployeeSlots slots;
  for (const char* name : {"a", "b", "c", "d", "e", "f", "b"}) Add(slots, name);
  const struct {
    std::int32_t index;
    const char* destroyed;
    const char* left;
  } steps[] = {
      {1, "b ", "a c d e f b "},  // the first b; the second moves up
      {0, "a ", "c d e f b "},
      {4, "b ", "c d e f "},  // the last
      {1, "d ", "c e f "},
  };
  for (const auto& step : steps) {
    destroyed.clear();
    slots.RemoveAt(step.index);
    EXPECT_EQ(destroyed, step.destroyed) << "removing " << step.index;
    EXPECT_EQ(Names(slots), step.left) << "removing " << step.index;
    // The fingerprints moved with their slots.
    for (std::int32_t i = 0; i < slots.Count(); ++i) {
      EXPECT_EQ(slots.FindByName(slots[i]->Name().CStr()), i);
    }
  }
  EXPECT_EQ(slots.Capacity(), 10);
}

TEST_F(SlotsTest, GrowsByFiveKeepingPositions) {
  EmployeeSlots slots;
  EXPECT_EQ(slots.Capacity(), 5);
  EXPECT_EQ(slots.Count(), 0);
  for (int i = 0; i < 101; ++i) {
    Add(slots, "n" + std::to_string(i));
    EXPECT_EQ(slots.Capacity(), (i / 5 + 1) * 5) << "after " << i + 1;
  }
  for (int i = 0; i < 101; ++i) {
    const std::string name = "n" + std::to_string(i);
    ASSERT_STREQ(slots[i]->Name().CStr(), name.c_str());
    ASSERT_EQ(slots.FindByName(name.c_str()), i);
  }
}

TEST_F(SlotsTest, DestroysEveryEmployeeItHolds) {
  {
    EmployeeSlots slots;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) Add(slots, name);
    slots.RemoveAt(2);
    destroyed.clear();
  }
  EXPECT_EQ(destroyed, "a b d e f ");
}

// Fails the reallocation numbered `failing` (from 1) and passes the others
// on to std::realloc.
int reallocations = 0;
int failing = 0;
void* FailingRealloc(void* memory, std::size_t size) {
  return ++reallocations == failing ? nullptr : std::realloc(memory, size);
}

// Growth takes two reallocations, the slots' and the fingerprints'; when
// either fails, nothing observable has changed and the new employee is gone.
TEST_F(SlotsTest, FailedGrowthLeavesTheSlotsAsTheyWere) {
  for (const int failed : {1, 2}) {
    reallocations = 0;
    failing = 0;
    EmployeeSlots slots(FingerprintOf, FailingRealloc);
    for (const char* name : {"a", "b", "c", "d", "e"}) Add(slots, name);
    failing = reallocations + failed;
    destroyed.clear();
    EXPECT_THROW(Add(slots, "f"), std::bad_alloc) << "failing " << failed;
    EXPECT_EQ(destroyed, "f ") << "failing " << failed;
    EXPECT_EQ(slots.Count(), 5);
    EXPECT_EQ(slots.Capacity(), 5);
    EXPECT_EQ(Names(slots), "a b c d e ");
    EXPECT_EQ(slots.FindByName("e"), 4);
    EXPECT_EQ(slots.FindByName("f"), -1);

    Add(slots, "f");
    EXPECT_EQ(slots.Capacity(), 10);
    EXPECT_EQ(Names(slots), "a b c d e f ");
    EXPECT_EQ(slots.FindByName("f"), 5);
  }
}

TEST_F(SlotsTest, FailedFirstAllocationThrows) {
  for (const int failed : {1, 2}) {
    reallocations = 0;
    failing = failed;
    EXPECT_THROW({ const EmployeeSlots slots(FingerprintOf, FailingRealloc); },
                 std::bad_alloc)
        << "failing " << failed;
  }
}

}  // namespace
