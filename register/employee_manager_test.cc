/*
 * Runs EmployeeManager over a MemoryStore with no keyboard input and checks what an operator or
 * caller would see: the printed table, the order and pay of employees, capacity, messages and the
 * unsaved and undone marks. Changes go in through the manager, and results are read back through
 * it or straight from the store the two share. Employees are addressed by handles looked up by
 * name, mostly afresh for each change, because a removal shifts the positions behind it.
 */
#include "register/employee_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/scripted_source.h"

namespace {

// TableBytes holds this line to 80 bytes, newline included: 16 Hangul syllables at two bytes each
// and 48 single-byte characters. An encoding with three bytes per syllable would make it 96.
constexpr char kHeader[] =
    "[no] [종류] [이름] [  주민번호  ] [      주     소      ] [ 입사일 ] "
    "[ 급여액 ]\n";

class RegisterTest : public ::testing::Test {
 protected:
  // A regular employee's pay is his salary whatever the rates, so a distinct `salary` serves as a
  // mark that tells employees of one name apart.
  std::unique_ptr<Employee> Regular(const char* name, std::int32_t salary = 1) {
    return std::make_unique<RegularEmployee>(name, "r", "a", Date(2007, 3, 5),
                                             salary);
  }
  std::string Table() const {
    std::ostringstream out;
    manager.PrintTable(out);
    return out.str();
  }
  // The names in the order the table lists them, each after its position.
  std::string Names() {
    // Listing through the store rather than PrintTable keeps order checks free of column layout:
    // "b" then "c" gives "0b 1c ".
    struct : TableRows {
      void Row(std::int64_t position, const Employee& employee,
               const PayRates&) override {
        names += std::to_string(position) + employee.Name().CStr() + " ";
      }
      std::string names;
    } rows;
    store.ListAll(rows);
    return rows.names;
  }
  // The employee found by `name`, which must be there.
  const Employee& Found(const char* name) {
    const std::optional<EmployeeHandle> found = manager.FindByName(name);
    // EXPECT_TRUE only records a miss and the dereference below still runs, so callers pass names
    // they have appended.
    EXPECT_TRUE(found) << name;
    return *manager.EmployeeAt(*found);
  }

  // Members are constructed in this order and each is handed to a later one, so `manager` must
  // stay last.
  std::stringbuf typed;
  StreamInput keyboard{typed};
  std::ostringstream console;
  MemoryStore store;
  EmployeeManager manager{store, keyboard, console, console};
};

TEST_F(RegisterTest, GrowsByFiveKeepingOrder) {
  EXPECT_EQ(store.Capacity(), 5);
  const char* const names[] = {"e0", "e1", "e2", "e3", "e4", "e5",
                               "e6", "e7", "e8", "e9", "e10"};
  // Entry i is the capacity after i + 1 appends. It rises only when a full register takes one
  // more: the 6th append gives 10, the 11th gives 15.
  const std::int32_t capacity_after[] = {5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 15};
  for (int i = 0; i < 11; ++i) {
    manager.Append(Regular(names[i]));
    EXPECT_EQ(store.Capacity(), capacity_after[i]) << "after " << i + 1;
    EXPECT_EQ(store.Count(), i + 1);
  }
  EXPECT_EQ(Names(), "0e0 1e1 2e2 3e3 4e4 5e5 6e6 7e7 8e8 9e9 10e10 ");
}

TEST_F(RegisterTest, RemovalKeepsOrderAndRenumbers) {
  manager.Append(Regular("a"));
  manager.Append(Regular("b"));
  manager.Append(Regular("c"));
  manager.RemoveAt(*manager.FindByName("a"));
  EXPECT_EQ(Names(), "0b 1c ");
  manager.Append(Regular("d"));
  // Here b, c and d stand at 0, 1 and 2, so this removes from the middle and d moves up to 1.
  manager.RemoveAt(*manager.FindByName("c"));
  EXPECT_EQ(Names(), "0b 1d ");
  manager.RemoveAt(*manager.FindByName("d"));
  manager.RemoveAt(*manager.FindByName("b"));
  EXPECT_EQ(store.Count(), 0);
  EXPECT_EQ(store.Capacity(), 5);
  EXPECT_EQ(Table(), kHeader);
}

TEST_F(RegisterTest, FindByNameTakesTheFirstWholeMatch) {
  manager.Append(Regular("홍길동", 1));
  manager.Append(Regular("김철수", 2));
  manager.Append(Regular("홍길동", 3));
  // The last three names are a prefix, a name with a trailing space and an empty one; none may
  // match, as the whole name is compared.
  const struct {
    const char* name;
    std::int32_t salary;  // of the one found; 0 for nobody
  } cases[] = {
      {"홍길동", 1}, {"김철수", 2}, {"홍길", 0}, {"홍길동 ", 0}, {"", 0},
  };
  for (const auto& c : cases) {
    const std::optional<EmployeeHandle> found = manager.FindByName(c.name);
    EXPECT_EQ(found ? manager.EmployeeAt(*found)->ComputePay({}) : 0, c.salary)
        << c.name;
  }
  manager.RemoveAt(*manager.FindByName("홍길동"));
  EXPECT_EQ(Found("홍길동").ComputePay({}), 3);
  // The second 홍길동 was at 2, behind 김철수; with the first one gone he is at 1.
  EXPECT_EQ(manager.FindByName("홍길동")->key, 1);
}

TEST_F(RegisterTest, TableBytes) {
  EXPECT_EQ(Table(), kHeader);
  EXPECT_EQ(std::string(kHeader).size(), 80u);
  manager.Append(std::make_unique<RegularEmployee>(
      "홍길동", "000000-0000000", "서울", Date(2007, 3, 5), 150));
  manager.Append(std::make_unique<TemporaryEmployee>("임", "1", "2",
                                                     Date(2007, 11, 21), 20));
  // Also 80 bytes, like the header. One-digit months and days are padded on the right, and the
  // amount is right-aligned, so 150 and 20 end in the same column.
  const std::string row0 =
      "[ 0] 일반직 홍길동 000000-0000000 서울                     2007.3 .5    "
      "150만원\n";
  // The pay is 20 days at the starting daily wage of 1.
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
    // A flush of the stream ends up here, so the copy shows how much had been written by then.
    // Ending each line with std::endl would count four flushes for the header and three rows.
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
  // The leading newline ties each match to the start of a row.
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
  manager.SetAddressAt(*manager.FindByName("r"), "부산");
  manager.SetSalaryAt(*manager.FindByName("r"), 200);
  manager.SetDaysWorkedAt(*manager.FindByName("t"), 30);
  manager.SetSalaryAt(*manager.FindByName("s"), 110);
  manager.SetSalesVolumeAt(*manager.FindByName("s"), 10);
  EXPECT_EQ(manager.Rates().dailyWage, 1);
  EXPECT_EQ(manager.Rates().commissionRate, 1.3);
  manager.SetDailyWage(7);
  manager.SetCommissionRate(2);
  EXPECT_EQ(manager.Rates().dailyWage, 7);
  EXPECT_EQ(manager.Rates().commissionRate, 2.0);
  // Taken after both rates are set, so the pays below use them: 30 days * 7 = 210, and 110 + 10 *
  // 2 = 130.
  const PayRates rates = manager.Rates();
  EXPECT_STREQ(Found("r").GetAddress().CStr(), "부산");
  EXPECT_EQ(Found("r").ComputePay(rates), 200);
  EXPECT_EQ(Found("t").ComputePay(rates), 210);
  EXPECT_EQ(Found("s").ComputePay(rates), 130);
  // Only the sales employee earns 130, so this shows that the table uses the current rates too.
  EXPECT_NE(Table().find(" 130만원\n"), std::string::npos);
}

// A change the store does not make is told where the dialogue's messages
// go, and leaves nothing unsaved; only a failure is something undone.
TEST_F(RegisterTest, AChangeNotMadeIsTold) {
  // Returns the scripted outcome without touching the employee; everything else behaves as in
  // MemoryStore.
  struct Refusing : MemoryStore {
    ChangeOutcome SetAddressAt(const EmployeeHandle&, const char*) override {
      return outcome;
    }
    ChangeOutcome outcome = ChangeOutcome::kDone;
  } refusing;
  EmployeeManager refused(refusing, keyboard, console, console);
  refused.Append(Regular("a"));
  // The append itself counts as an unsaved change; without this, HasUnsavedChanges would be true
  // before any refusal.
  refused.MarkSaved();
  const struct {
    ChangeOutcome outcome;
    const char* told;
    bool undone;
  } cases[] = {
      {ChangeOutcome::kStale,
       "다른 사용자가 그 사이에 이 사원의 정보를 바꾸었거나 삭제했습니다. \n",
       false},
      {ChangeOutcome::kFailed, "변경 내용을 기록하지 못했습니다. \n", true},
  };
  for (const auto& c : cases) {
    console.str("");
    refusing.outcome = c.outcome;
    EXPECT_FALSE(refused.SetAddressAt(*refused.FindByName("a"), "b"));
    EXPECT_EQ(console.str(), c.told);
    EXPECT_FALSE(refused.HasUnsavedChanges());
    EXPECT_EQ(refused.LeftSomethingUndone(), c.undone);
  }
}

// Each register has rates of its own.
TEST_F(RegisterTest, RatesBelongToTheRegister) {
  manager.SetDailyWage(7);
  // Created after the change, so rates shared between stores would show up here as 7.
  MemoryStore other;
  EXPECT_EQ(other.Rates().dailyWage, kStartDailyWage);
  EXPECT_EQ(other.Rates().commissionRate, kStartCommissionRate);
}

TEST_F(RegisterTest, KindSettersRefuseOtherKinds) {
  manager.Append(Regular("r"));
  manager.Append(
      std::make_unique<TemporaryEmployee>("t", "", "", Date(1, 1, 1), 20));
  const EmployeeHandle regular = *manager.FindByName("r");
  const EmployeeHandle temporary = *manager.FindByName("t");
  // EXPECT_DEBUG_DEATH expects the call to die with "Includes" in its error output only in debug
  // builds; with NDEBUG it merely runs the statement. The dying call runs in a child process, so
  // the register here is unchanged for the next line.
  EXPECT_DEBUG_DEATH(manager.SetDaysWorkedAt(regular, 1), "Includes");
  EXPECT_DEBUG_DEATH(manager.SetSalesVolumeAt(regular, 1), "Includes");
  // Salary is refused only for the temporary employee; regular and sales employees both accept it,
  // as the setters test shows.
  EXPECT_DEBUG_DEATH(manager.SetSalaryAt(temporary, 1), "Includes");
}

}  // namespace
