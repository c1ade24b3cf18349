// The register kept by an SQL engine between runs: every employee and both
// rates, each change written as it is made, so that a second run on the same
// register sees it at its next search or list. Nothing of the register is
// held in memory but the employee a dialogue has just found. Which engine
// keeps it is the connection's business (sql_connection.h).
//
// Each change is its own transaction at a terminal. A script's changes are
// grouped: one transaction holds them until the program is about to wait
// (for input that has not come, or on output a reader is behind with), or
// for at most 100 ms, since a commit of its own for each would cost a
// script one wait for the disk per change.
#ifndef REGISTER_SQL_STORE_H_
#define REGISTER_SQL_STORE_H_

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/wait_watch.h"
#include "records/employee.h"
#include "register/employee_store.h"
#include "register/sql_connection.h"

/// The register in an SQL database of the program's own schema.
class SqlStore : public EmployeeStore, public WaitWatcher {
 public:
  /// Works on the register `connection` reaches, shown in messages as
  /// `shown` (CP949). Failed writes are told on `err`, after `program`'s
  /// name.
  SqlStore(std::unique_ptr<SqlConnection> connection, std::string shown,
           std::ostream& err, const char* program);
  SqlStore(const SqlStore&) = delete;
  SqlStore& operator=(const SqlStore&) = delete;
  /// Commits what is still open, telling a failure, and closes the
  /// connection.
  ~SqlStore() override;

  /// Groups the changes, as for a script, or commits each at once.
  void GroupChanges(bool group) { grouping_ = group; }
  /// Commits the changes still open; false when they could not be kept
  /// (told on the error stream).
  bool Finish();
  /// True when a change that was confirmed has not been kept.
  bool LostChanges() const { return lost_ > 0; }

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
  // Runs `change` in the open group, beginning one first; commits unless
  // changes are grouped and the group is younger than 100 ms. A failure
  // takes the whole group back and is told.
  template <typename Change>
  ChangeOutcome Write(Change change);
  // Runs an UPDATE or DELETE of the employee `found` names, with `value`
  // as its third parameter where it has one: done when it met its row as
  // found, stale when it met none.
  ChangeOutcome ChangeRow(SqlStatement statement, const EmployeeHandle& found,
                          const SqlValue& value);
  // Runs a change of the one row of rates.
  ChangeOutcome ChangeRates(SqlStatement statement, const SqlValue& value);
  bool Commit();
  // Opens, or renews, a script's read transaction.
  void Read();
  void EndRead();
  PayRates ReadRates();
  void TakeBack(std::int64_t changes, const std::string& reason);
  void TellReadFailure();
  std::unique_ptr<Employee> RowEmployee() const;

  const std::unique_ptr<SqlConnection> connection_;
  SqlConnection& sql_;
  const std::string shown_name_;
  std::ostream& errors_;
  const char* const program_name_;

  bool grouping_ = false;
  bool in_group_ = false;
  bool in_read_ = false;      // a script's read transaction between changes
  std::int64_t pending_ = 0;  // changes in the open group
  std::int64_t lost_ = 0;     // changes confirmed and then not kept
  // When the open group, or read transaction, began.
  std::chrono::steady_clock::time_point group_start_;
  // The employee the latest FindByName found, as changed through its handle.
  std::unique_ptr<Employee> found_;
};

#endif  // REGISTER_SQL_STORE_H_
