#include "register/sqlite_connection.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "platform/sqlite_library.h"
#include "register/sql_store.h"
#include "tests/support/scratch_folder.h"

namespace {

class SqliteStoreTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    if (sqlite::Load() == nullptr) {
      GTEST_SKIP() << sqlite::LibraryName() << " is not on this system";
    }
    ScratchFolderTest::SetUp();
  }

  std::unique_ptr<SqlStore> Open(bool create = false) {
    std::string refusal;
    auto connection = SqliteConnection::Open("./reg.db", create, refusal);
    EXPECT_TRUE(connection) << refusal;
    if (!connection) return nullptr;
    return std::make_unique<SqlStore>(std::move(connection), "reg.db", errors,
                                      "employee-manager");
  }

  // Each row as position, name and pay, as the table lists them.
  static std::string Rows(SqlStore& store) {
    struct : TableRows {
      void Row(std::int64_t position, const Employee& employee,
               const PayRates& rates) override {
        text += std::to_string(position) + employee.Name().CStr() + "=" +
                std::to_string(employee.ComputePay(rates)) + " ";
      }
      std::string text;
    } rows;
    EXPECT_TRUE(store.ListAll(rows));
    return rows.text;
  }

  static std::unique_ptr<Employee> Regular(const char* name,
                                           std::int32_t salary) {
    return std::make_unique<RegularEmployee>(name, "000000-0000000", "서울",
                                             Date(2007, 3, 5), salary);
  }

  std::ostringstream errors;
};

TEST_F(SqliteStoreTest, KeepsTheRegisterRulesAcrossOpenings) {
  {
    const auto store = Open(true);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Append(Regular("홍길동", 1)), ChangeOutcome::kDone);
    EXPECT_EQ(store->Append(std::make_unique<TemporaryEmployee>(
                  "김", "", "", Date(2008, 1, 1), 20)),
              ChangeOutcome::kDone);
    EXPECT_EQ(store->Append(Regular("홍길동", 3)), ChangeOutcome::kDone);
    EXPECT_EQ(store->Append(std::make_unique<SalesEmployee>(
                  "", "", "", Date(2009, 1, 1), 100, 3)),
              ChangeOutcome::kDone);
    EXPECT_EQ(Rows(*store), "0홍길동=1 1김=20 2홍길동=3 3=103 ");
  }
  const auto store = Open();
  ASSERT_TRUE(store);
  EXPECT_EQ(Rows(*store), "0홍길동=1 1김=20 2홍길동=3 3=103 ");
  // The first of a name is found, and after his removal the next one; the
  // rows are numbered anew.
  const std::optional<EmployeeHandle> first = store->FindByName("홍길동");
  ASSERT_TRUE(first);
  EXPECT_EQ(store->EmployeeAt(*first).ComputePay({}), 1);
  EXPECT_FALSE(store->FindByName("홍길"));
  EXPECT_EQ(store->RemoveAt(*first), ChangeOutcome::kDone);
  EXPECT_EQ(store->EmployeeAt(*store->FindByName("홍길동")).ComputePay({}), 3);
  EXPECT_EQ(Rows(*store), "0김=20 1홍길동=3 2=103 ");
  // The rates are the register's, kept with it.
  EXPECT_EQ(store->SetDailyWage(7), ChangeOutcome::kDone);
  EXPECT_EQ(store->SetCommissionRate(2), ChangeOutcome::kDone);
  EXPECT_EQ(Rows(*store), "0김=140 1홍길동=3 2=106 ");
  EXPECT_EQ(store->Rates().dailyWage, 7);
  EXPECT_EQ(store->Rates().commissionRate, 2.0);
  EXPECT_EQ(errors.str(), "");
}

// A handle names the employee as he was found: after another change to
// him, or his removal, a change through it changes nothing.
TEST_F(SqliteStoreTest, AStaleHandleChangesNothing) {
  const auto store = Open(true);
  ASSERT_TRUE(store);
  store->Append(Regular("a", 1));
  const EmployeeHandle found = *store->FindByName("a");
  const EmployeeHandle again = *store->FindByName("a");
  EXPECT_EQ(store->SetSalaryAt(again, 2), ChangeOutcome::kDone);
  EXPECT_EQ(store->EmployeeAt(again).ComputePay({}), 2);
  const struct {
    const char* what;
    ChangeOutcome (*change)(SqlStore&, const EmployeeHandle&);
  } changes[] = {
      {"address",
       [](SqlStore& s, const EmployeeHandle& h) {
         return s.SetAddressAt(h, "부산");
       }},
      {"salary", [](SqlStore& s,
                    const EmployeeHandle& h) { return s.SetSalaryAt(h, 9); }},
      {"removal",
       [](SqlStore& s, const EmployeeHandle& h) { return s.RemoveAt(h); }},
  };
  for (const auto& c : changes) {
    EXPECT_EQ(c.change(*store, found), ChangeOutcome::kStale) << c.what;
  }
  EXPECT_EQ(Rows(*store), "0a=2 ");
  EXPECT_EQ(store->RemoveAt(*store->FindByName("a")), ChangeOutcome::kDone);
  EXPECT_EQ(store->SetSalaryAt(again, 5), ChangeOutcome::kStale);
}

// The schema's checks hold whatever the caller hands in: a name longer than
// the dialogue's answer is refused, told, and nothing of it is kept.
TEST_F(SqliteStoreTest, AFailedChangeIsToldAndKeepsNothing) {
  const auto store = Open(true);
  ASSERT_TRUE(store);
  store->GroupChanges(true);
  store->Append(Regular("a", 1));
  EXPECT_EQ(store->Append(Regular("0123456789", 1)), ChangeOutcome::kFailed);
  // The library's words for the check differ from version to version.
  const std::string told = errors.str();
  EXPECT_EQ(told.rfind("employee-manager: cannot write 'reg.db': CHECK "
                       "constraint failed",
                       0),
            0u)
      << told;
  EXPECT_NE(told.find("; 2 changes were not kept\n"), std::string::npos)
      << told;
  EXPECT_TRUE(store->LostChanges());
  EXPECT_EQ(Rows(*store), "");
}

// Made whole under another name, a new register leaves nothing beside it.
TEST_F(SqliteStoreTest, ANewRegisterLeavesOnlyItsFile) {
  { const auto store = Open(true); }
  EXPECT_EQ(Listing("."), "reg.db ");
  EXPECT_TRUE(Open());
}

}  // namespace
