// The register kept in an SQLite file between runs: every employee and both
// rates, each change written as it is made, so that a second run on the same
// file sees it at its next search or list. Nothing of the register is held
// in memory but the employee a dialogue has just found.
//
// Each change is its own transaction at a terminal. A script's changes are
// grouped: one transaction holds them until the program is about to wait
// (for input that has not come, or on output a reader is behind with), or
// for at most 100 ms, since a commit of its own for each would cost a
// script one wait for the disk per change.
#ifndef REGISTER_SQLITE_STORE_H_
#define REGISTER_SQLITE_STORE_H_

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/sqlite_library.h"
#include "platform/wait_watch.h"
#include "records/employee.h"
#include "register/employee_store.h"

/// The register in an SQLite file of the program's own schema.
class SqliteStore : public EmployeeStore, public WaitWatcher {
 public:
  /// The mark in the file's header that it is this program's register.
  /// ("EmpR"; the schema's PRAGMA application_id = 1164800082).
  static constexpr std::uint32_t kApplicationId = 0x456D7052;
  /// The version of the schema this program makes and reads.
  static constexpr std::uint32_t kSchemaVersion = 1;

  /// Opens the register in the file `name` (as the library takes it),
  /// shown in messages as `shown` (CP949). With `create`, a missing file is
  /// made first, whole or not at all. Null when it cannot be opened or is
  /// not a sound register, with the reason in `refusal`; then nothing has
  /// been created or changed. Failed writes later are told on `err`, after
  /// `program`'s name.
  static std::unique_ptr<SqliteStore> Open(const std::string& name,
                                           const std::string& shown,
                                           bool create, std::ostream& err,
                                           const char* program,
                                           std::string& refusal);
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;
  /// Commits what is still open, telling a failure, and closes the file.
  ~SqliteStore() override;

  /// Groups the changes, as for a script, or commits each at once.
  void GroupChanges(bool group) { grouping = group; }
  /// Commits the changes still open; false when they could not be kept
  /// (told on the error stream).
  bool Finish();
  /// True when a change that was confirmed has not been kept.
  bool LostChanges() const { return lost > 0; }

  ChangeOutcome Append(std::unique_ptr<Employee> employee) override;
  std::optional<EmployeeHandle> FindByName(const char* name) override;
  const Employee& EmployeeAt(const EmployeeHandle& found) override;
  ChangeOutcome RemoveAt(const EmployeeHandle& found) override;
  ChangeOutcome SetAddressAt(const EmployeeHandle& found,
                             const char* address) override;
  ChangeOutcome SetSalaryAt(const EmployeeHandle& found,
                            std::int32_t salary) override;
  ChangeOutcome SetDaysWorkedAt(const EmployeeHandle& found,
                                std::int32_t days) override;
  ChangeOutcome SetSalesVolumeAt(const EmployeeHandle& found,
                                 std::int32_t volume) override;
  PayRates Rates() override;
  ChangeOutcome SetDailyWage(std::int32_t wage) override;
  ChangeOutcome SetCommissionRate(std::int32_t rate) override;
  bool ListAll(TableRows& rows) override;
  bool KeepsChanges() const override { return true; }
  bool ReadsMayFail() const override { return true; }
  bool HoldsFile(const char* cp949_name, NameSpelling spelling) const override;

  /// Commits the open group before the program waits.
  void BeforeWaiting() override;

 private:
  // One prepared statement, reset after each use and finalized at the end.
  class Statement {
   public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();
    bool Prepare(const sqlite::Api& api, sqlite3* db, const char* sql);
    sqlite3_stmt* get() const { return statement_; }

   private:
    const sqlite::Api* api_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
  };

  SqliteStore(const sqlite::Api& api, sqlite3* db, std::string name,
              std::string shown, std::ostream& err, const char* program);
  bool PrepareAll();

  // Runs `change` in the open group, beginning one first; commits unless
  // changes are grouped and the group is younger than 100 ms. A failure
  // takes the whole group back and is told.
  template <typename Change>
  ChangeOutcome Write(Change change);
  // Steps an UPDATE or DELETE bound to `found`: done when it met its row
  // as found, stale when it met none.
  ChangeOutcome ApplyTo(const Statement& statement);
  bool Commit();
  // Opens, or renews, a script's read transaction.
  void Read();
  void EndRead();
  PayRates ReadRates();
  void TakeBack(std::int64_t changes, const char* reason);
  void TellReadFailure();
  std::unique_ptr<Employee> RowEmployee(sqlite3_stmt* row) const;

  // Closes the connection, after every statement is finalized: it is
  // declared before them, so it is destroyed after them.
  struct Closer {
    const sqlite::Api* api;
    void operator()(sqlite3* db) const { api->close(db); }
  };

  const sqlite::Api& api;
  const std::unique_ptr<sqlite3, Closer> connection;
  sqlite3* const db;
  const std::string fileName;
  const std::string shownName;
  std::ostream& errors;
  const char* const programName;

  bool grouping = false;
  bool inGroup = false;
  bool inRead = false;       // a script's read transaction between changes
  std::int64_t pending = 0;  // changes in the open group
  std::int64_t lost = 0;     // changes confirmed and then not kept
  // When the open group, or read transaction, began.
  std::chrono::steady_clock::time_point groupStart;
  // The employee the latest FindByName found, as changed through its handle.
  std::unique_ptr<Employee> found;

  Statement begin, beginRead, commit, rollback;
  Statement insert, find, remove, listAll, rates;
  Statement setAddress, setSalary, setDaysWorked, setSalesVolume;
  Statement setDailyWage, setCommissionRate;
};

#endif  // REGISTER_SQLITE_STORE_H_
