#include "register/employee_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

// An employee with an id of its own that notes its destruction in a log.
class Tracked : public Employee {
 public:
  Tracked(const std::string& name, int id, std::string* log)
      : Employee(name.c_str(), "", "", Date(1, 1, 1)), id_(id), log_(log) {}
  ~Tracked() override { *log_ += Name().CStr() + std::string(" "); }
  std::int64_t ComputePay(const PayRates&) const override { return id_; }
  const char* KindName() const override { return "tested"; }
  EmployeeKind Kind() const override { return EmployeeKind::kRegular; }

 private:
  int id_;
  std::string* log_;
};

// Every name in one bucket, so only the name comparison can tell them apart.
std::uint32_t SameForAll(const char*) { return 7; }
// Three buckets' worth of hashes: long chains with several names each.
std::uint32_t ThreeWays(const char* name) { return HashOfName(name) % 3; }

class SlotsTest : public ::testing::Test {
 protected:
  void Add(EmployeeSlots& slots, const std::string& name, int id = 0) {
    slots.Append(std::make_unique<Tracked>(name, id, &destroyed));
  }
  static std::string Names(const EmployeeSlots& slots) {
    std::string names;
    slots.ForEach([&names](const Employee& employee) {
      names += employee.Name().CStr() + std::string(" ");
    });
    return names;
  }

  std::string destroyed;
};

TEST_F(SlotsTest, FindByNameReturnsTheFirstEqualName) {
  for (const EmployeeSlots::Hasher hasher : {&HashOfName, &SameForAll}) {
    EmployeeSlots slots(hasher);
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
          << '"' << c.name << "\" one bucket: " << (hasher == &SameForAll);
    }
  }
}

TEST_F(SlotsTest, HashesDependOnEveryByte) {
  const char* const names[] = {
      "", "a", "b", "ab", "ba", "홍길동", "홍길둥", "사0000001", "사0000010"};
  for (const char* a : names) {
    for (const char* b : names) {
      if (a == b) continue;
      EXPECT_NE(HashOfName(a), HashOfName(b)) << a << " / " << b;
    }
  }
}

// Words known to share all 32 bits of FNV-1a, and so of HashOfName, which
// only mixes them: the index must tell them apart by their bytes as it
// grows, removes and compacts, each search finding the first of its name.
TEST_F(SlotsTest, NamesOfOneHashAreToldApart) {
  const char* const alike[] = {"costarring", "liquid", "declinate",
                               "macallums"};
  ASSERT_EQ(HashOfName(alike[0]), HashOfName(alike[1]));
  ASSERT_EQ(HashOfName(alike[2]), HashOfName(alike[3]));
  EmployeeSlots slots;
  std::vector<std::string> model;
  const auto add = [&](const std::string& name) {
    Add(slots, name);
    model.push_back(name);
  };
  for (int round = 0; round < 3; ++round) {
    for (const char* name : alike) add(name);
    for (int i = 0; i < 12; ++i) add("f" + std::to_string(round * 12 + i));
  }
  // Removing from the front, the first of each alike name in turn, until
  // empty slots outnumber the employees and are compacted away.
  while (!model.empty()) {
    for (const char* name : alike) {
      const auto first = std::find(model.begin(), model.end(), name);
      const std::int32_t expected =
          first == model.end()
              ? -1
              : static_cast<std::int32_t>(first - model.begin());
      ASSERT_EQ(slots.FindByName(name), expected)
          << name << " with " << model.size() << " left";
    }
    slots.RemoveAt(0);
    model.erase(model.begin());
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
    for (std::int32_t i = 0; i < slots.Count(); ++i) {
      EXPECT_EQ(slots.FindByName(slots[i]->Name().CStr()), i);
    }
  }
  EXPECT_EQ(slots.Capacity(), 10);
}

// The capacity follows the count alone, whatever removals left empty.
TEST_F(SlotsTest, GrowsByFiveNeverShrinking) {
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
  for (int i = 0; i < 90; ++i) slots.RemoveAt(i % 2 == 0 ? 0 : 5);
  EXPECT_EQ(slots.Capacity(), 105);
  for (int i = 0; i < 94; ++i) Add(slots, "m");
  EXPECT_EQ(slots.Count(), 105);
  EXPECT_EQ(slots.Capacity(), 105);
  Add(slots, "m");
  EXPECT_EQ(slots.Capacity(), 110);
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

// The reallocations that making empty slots takes.
int ReallocationsToConstruct() {
  reallocations = 0;
  failing = 0;
  const EmployeeSlots slots(HashOfName, FailingRealloc);
  return reallocations;
}

// Each reallocation that appending 300 employees makes is failed in turn:
// the one employee is then refused and gone, and nothing else changes; a
// name index that could not grow only makes searches longer.
TEST_F(SlotsTest, FailedGrowthLeavesTheSlotsAsTheyWere) {
  const int constructing = ReallocationsToConstruct();
  reallocations = 0;
  failing = 0;
  {
    EmployeeSlots slots(HashOfName, FailingRealloc);
    for (int i = 0; i < 300; ++i) Add(slots, "n" + std::to_string(i));
  }
  const int total = reallocations;
  ASSERT_GT(total, 60);
  for (int failed = constructing + 1; failed <= total; ++failed) {
    reallocations = 0;
    failing = failed;
    EmployeeSlots slots(HashOfName, FailingRealloc);
    std::string names;
    for (int i = 0; i < 300; ++i) {
      const std::string name = "n" + std::to_string(i);
      const std::int32_t capacity = slots.Capacity();
      destroyed.clear();
      try {
        Add(slots, name);
        names += name + " ";
      } catch (const std::bad_alloc&) {
        EXPECT_EQ(destroyed, name + " ") << "failing " << failed;
        EXPECT_EQ(slots.Count(), i) << "failing " << failed;
        EXPECT_EQ(slots.Capacity(), capacity) << "failing " << failed;
        EXPECT_EQ(slots.FindByName(name.c_str()), -1) << "failing " << failed;
        Add(slots, name);
        names += name + " ";
      }
    }
    ASSERT_EQ(Names(slots), names) << "failing " << failed;
    for (int i = 0; i < 300; ++i) {
      ASSERT_EQ(slots.FindByName(("n" + std::to_string(i)).c_str()), i)
          << "failing " << failed;
    }
  }
}

TEST_F(SlotsTest, FailedFirstAllocationThrows) {
  const int constructing = ReallocationsToConstruct();
  ASSERT_GE(constructing, 1);
  for (int failed = 1; failed <= constructing; ++failed) {
    reallocations = 0;
    failing = failed;
    EXPECT_THROW({ const EmployeeSlots slots(HashOfName, FailingRealloc); },
                 std::bad_alloc)
        << "failing " << failed;
  }
}

// Thousands of appends, searches and removals anywhere, among few names, are
// checked after every step against a plain list of the same employees.
TEST_F(SlotsTest, RandomStepsAgreeWithAPlainList) {
  for (const EmployeeSlots::Hasher hasher : {&HashOfName, &ThreeWays}) {
    struct Entry {
      std::string name;
      int id;
    };
    std::vector<Entry> model;
    EmployeeSlots slots(hasher);
    std::mt19937 random(20261222);
    const auto below = [&random](std::size_t n) {
      return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    std::vector<std::string> pool = {"", "홍길동"};
    pool.reserve(26);
    for (int i = 0; i < 24; ++i) pool.push_back("p" + std::to_string(i));
    int next_id = 0;
    for (int step = 0; step < 6000; ++step) {
      // Phases of growth and of shrinking, so the register fills and empties.
      const bool growing = (step / 1000) % 2 == 0;
      const std::size_t choice = below(10);
      std::string what;
      if (model.empty() || choice < (growing ? 6u : 3u)) {
        const std::string name = below(8) == 0 ? "u" + std::to_string(next_id)
                                               : pool[below(pool.size())];
        what = "append " + name;
        Add(slots, name, next_id);
        model.push_back({name, next_id++});
      } else {
        std::size_t index = 0;
        switch (below(5)) {
          case 0:
            break;
          case 1:
            index = model.size() - 1;
            break;
          case 2: {
            // The first of a name while later ones of it remain, if any.
            const std::string& name = model[below(model.size())].name;
            index = static_cast<std::size_t>(
                std::find_if(
                    model.begin(), model.end(),
                    [&name](const Entry& e) { return e.name == name; }) -
                model.begin());
            break;
          }
          default:
            index = below(model.size());
        }
        what = "remove " + std::to_string(index);
        destroyed.clear();
        slots.RemoveAt(static_cast<std::int32_t>(index));
        EXPECT_EQ(destroyed, model[index].name + " ") << what;
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
      }

      ASSERT_EQ(slots.Count(), static_cast<std::int32_t>(model.size()))
          << "step " << step << ": " << what;
      std::size_t at = 0;
      slots.ForEach([&](const Employee& employee) {
        ASSERT_LT(at, model.size());
        EXPECT_EQ(employee.ComputePay({}), model[at++].id)
            << "step " << step << ": " << what;
      });
      for (std::size_t i = 0; i < model.size(); i += 1 + below(7)) {
        ASSERT_EQ(slots[static_cast<std::int32_t>(i)]->ComputePay({}),
                  model[i].id)
            << "step " << step << ": " << what << ", at " << i;
      }
      for (const std::string& name : pool) {
        const auto first =
            std::find_if(model.begin(), model.end(),
                         [&name](const Entry& e) { return e.name == name; });
        const std::int32_t expected =
            first == model.end()
                ? -1
                : static_cast<std::int32_t>(first - model.begin());
        ASSERT_EQ(slots.FindByName(name.c_str()), expected)
            << "step " << step << ": " << what << ", find \"" << name << '"';
      }
    }
  }
}

}  // namespace
