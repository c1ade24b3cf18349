#include "register/employee_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "tests/support/scripted_source.h"

namespace {

constexpr char kHeader[] =
    "[no] [종류] [이름] [  주민번호  ] [      주     소      ] [ 입사일 ] "
    "[ 급여액 ]\n";

class RegisterTest : public ::testing::Test {
 protected:
  std::unique_ptr<Employee> Regular(const char* name, std::int32_t salary = 1) {
    return std::make_unique<RegularEmployee>(name, "r", "a", Date(2007, 3, 5),
                                             salary);
  }
  std::string Table() const {
    std::ostringstream out;
    manager.PrintTable(out);
    return out.str();
  }
  std::string Names() const {
    std::string names;
    for (std::int32_t i = 0; i < manager.Count(); ++i) {
      names += manager.EmployeeAt(i)->GetName().CStr();
      names += ' ';
    }
    return names;
  }

  void SetUp() override { ResetClassWideRates(); }
  void TearDown() override { ResetClassWideRates(); }

  std::stringbuf typed;
  StreamInput keyboard{typed};
  std::ostringstream console;
  EmployeeManager manager{keyboard, console, console};
};

TEST_F(RegisterTest, GrowsByFiveKeepingOrder) {
  EXPECT_EQ(manager.Capacity(), 5);
  const char* const names[] = {"e0", "e1", "e2", "e3", "e4", "e5",
                               "e6", "e7", "e8", "e9", "e10"};
  const std::int32_t capacity_after[] = {5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 15};
  for (int i = 0; i < 11; ++i) {
    manager.Append(Regular(names[i]));
    EXPECT_EQ(manager.Capacity(), capacity_after[i]) << "after " << i + 1;
    EXPECT_EQ(manager.Count(), i + 1);
  }
  EXPECT_EQ(Names(), "e0 e1 e2 e3 e4 e5 e6 e7 e8 e9 e10 ");
}

TEST_F(RegisterTest, RemovalKeepsOrderAndRenumbers) {
  manager.Append(Regular("a"));
  manager.Append(Regular("b"));
  manager.Append(Regular("c"));
  manager.RemoveAt(0);
  EXPECT_EQ(Names(), "b c ");
  manager.Append(Regular("d"));
  manager.RemoveAt(1);
  EXPECT_EQ(Names(), "b d ");
  manager.RemoveAt(1);
  manager.RemoveAt(0);
  EXPECT_EQ(manager.Count(), 0);
  EXPECT_EQ(manager.Capacity(), 5);
  EXPECT_EQ(Table(), kHeader);
}

TEST_F(RegisterTest, FindByNameTakesTheFirstWholeMatch) {
  manager.Append(Regular("홍길동", 1));
  manager.Append(Regular("김철수", 2));
  manager.Append(Regular("홍길동", 3));
  const struct {
    const char* name;
    std::int32_t index;
  } cases[] = {
      {"홍길동", 0}, {"김철수", 1}, {"홍길", -1}, {"홍길동 ", -1}, {"", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(manager.FindByName(c.name), c.index) << c.name;
  }
  manager.RemoveAt(manager.FindByName("홍길동"));
  const std::int32_t other = manager.FindByName("홍길동");
  ASSERT_EQ(other, 1);
  EXPECT_EQ(manager.EmployeeAt(other)->ComputePay(), 3);
}

TEST_F(RegisterTest, TableBytes) {
  EXPECT_EQ(Table(), kHeader);
  EXPECT_EQ(std::string(kHeader).size(), 80u);
  manager.Append(std::make_unique<RegularEmployee>(
      "홍길동", "000000-0000000", "서울", Date(2007, 3, 5), 150));
  manager.Append(std::make_unique<TemporaryEmployee>("임", "1", "2",
                                                     Date(2007, 11, 21), 20));
  const std::string row0 =
      "[ 0] 일반직 홍길동 000000-0000000 서울                     2007.3 .5    "
      "150만원\n";
  const std::string row1 =
      "[ 1] 임시직 임     1              2                        2007.11.21   "
      " "
      "20만원\n";
  EXPECT_EQ(Table(), kHeader + row0 + row1);
  EXPECT_EQ(row0.size(), 80u);
}

// Rows go out through the stream's buffer; only the end of the table flushes.
TEST_F(RegisterTest, TableFlushesOnceAtTheEnd) {
  for (const char* name : {"a", "b", "c"}) manager.Append(Regular(name));
  struct Counting : std::stringbuf {
    int sync() override {
      ++flushes;
      lines_at_flush = str();
      return 0;
    }
    int flushes = 0;
    std::string lines_at_flush;
  } buffer;
  std::ostream out(&buffer);
  manager.PrintTable(out);
  EXPECT_EQ(buffer.flushes, 1);
  EXPECT_EQ(buffer.lines_at_flush, Table());
}

TEST_F(RegisterTest, IndexColumnGrowsPastTwoDigits) {
  for (int i = 0; i < 101; ++i) manager.Append(Regular("n"));
  const std::string table = Table();
  EXPECT_NE(table.find("\n[ 9] 일반직"), std::string::npos);
  EXPECT_NE(table.find("\n[10] 일반직"), std::string::npos);
  EXPECT_NE(table.find("\n[100] 일반직"), std::string::npos);
}

TEST_F(RegisterTest, SettersChangeTheEmployeeAtTheIndex) {
  manager.Append(Regular("r", 100));
  manager.Append(
      std::make_unique<TemporaryEmployee>("t", "", "", Date(1, 1, 1), 20));
  manager.Append(
      std::make_unique<SalesEmployee>("s", "", "", Date(1, 1, 1), 100, 3));
  manager.SetAddressAt(0, "부산");
  manager.SetSalaryAt(0, 200);
  manager.SetDaysWorkedAt(1, 30);
  manager.SetSalaryAt(2, 110);
  manager.SetSalesVolumeAt(2, 10);
  manager.SetDailyWage(7);
  manager.SetCommissionRate(2);
  EXPECT_STREQ(manager.EmployeeAt(0)->GetAddress().CStr(), "부산");
  EXPECT_EQ(manager.EmployeeAt(0)->ComputePay(), 200);
  EXPECT_EQ(manager.EmployeeAt(1)->ComputePay(), 210);
  EXPECT_EQ(manager.EmployeeAt(2)->ComputePay(), 130);
}

TEST_F(RegisterTest, KindSettersRefuseOtherKinds) {
  manager.Append(Regular("r"));
  manager.Append(
      std::make_unique<TemporaryEmployee>("t", "", "", Date(1, 1, 1), 20));
  EXPECT_DEBUG_DEATH(manager.SetDaysWorkedAt(0, 1), "Includes");
  EXPECT_DEBUG_DEATH(manager.SetSalesVolumeAt(0, 1), "Includes");
  EXPECT_DEBUG_DEATH(manager.SetSalaryAt(1, 1), "Includes");
}

}  // namespace
