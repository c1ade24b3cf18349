// The register's storage behind one interface: the employees in the order
// added, found by name, changed one at a time, listed in order, and the two
// class-wide rates. The dialogues work through it and never learn which
// store they have: the run's own memory, or a register file.
//
// An employee is worked on through the handle that FindByName gave, not
// through a position taken earlier: where another run can change the same
// register in between, a handle names the very employee that was found, as
// he was then.
#ifndef REGISTER_EMPLOYEE_STORE_H_
#define REGISTER_EMPLOYEE_STORE_H_

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/name_spelling.h"
#include "records/employee.h"

/// The employee a search found: where he is, and which state of his record.
struct EmployeeHandle {
  /// The store's own key: a position, or a row's id.
  std::int64_t key = 0;
  /// The record's version when found; 0 where the store keeps none.
  std::int64_t version = 0;
};

/// How a change to the store ended.
enum class ChangeOutcome {
  kDone,
  /// The employee found is not as he was when found: another run changed or
  /// removed him since. Nothing was changed.
  kStale,
  /// It could not be written, and the store has said why; nothing of it was
  /// kept.
  kFailed,
};

/// Receives the rows of the table in order, with the rates their pay is
/// computed with.
class TableRows {
 public:
  virtual ~TableRows() = default;
  /// One employee; `position` counts from 0 in the order added.
  virtual void Row(std::int64_t position, const Employee& employee,
                   const PayRates& rates) = 0;
};

/// Where the register's employees and rates are kept.
class EmployeeStore {
 public:
  virtual ~EmployeeStore() = default;

  /// Takes `employee` after the last one. Throws std::bad_alloc, changing
  /// nothing, when there is no memory for it.
  virtual ChangeOutcome Append(std::unique_ptr<Employee> employee) = 0;
  /// The first employee, in the order added, named exactly `name`.
  virtual std::optional<EmployeeHandle> FindByName(const char* name) = 0;
  /// The employee `found` names, as FindByName found him and as the changes
  /// made through `found` since have left him; only for the handle of the
  /// latest FindByName.
  virtual const Employee& EmployeeAt(const EmployeeHandle& found) = 0;
  /// Destroys the employee; those after him move up by one.
  virtual ChangeOutcome RemoveAt(const EmployeeHandle& found) = 0;
  virtual ChangeOutcome SetAddressAt(const EmployeeHandle& found,
                                     const char* address) = 0;
  /// For a regular or sales employee only.
  virtual ChangeOutcome SetSalaryAt(const EmployeeHandle& found,
                                    std::int32_t salary) = 0;
  /// For a temporary employee only.
  virtual ChangeOutcome SetDaysWorkedAt(const EmployeeHandle& found,
                                        std::int32_t days) = 0;
  /// For a sales employee only.
  virtual ChangeOutcome SetSalesVolumeAt(const EmployeeHandle& found,
                                         std::int32_t volume) = 0;

  /// The class-wide rates as they are now.
  virtual PayRates Rates() = 0;
  /// Changes the pay of every temporary employee.
  virtual ChangeOutcome SetDailyWage(std::int32_t wage) = 0;
  /// Changes the pay of every sales employee; the rate becomes a whole
  /// number.
  virtual ChangeOutcome SetCommissionRate(std::int32_t rate) = 0;

  /// Gives `rows` every employee in order, with the rates of the same
  /// moment; false when they could not all be read (the store has said
  /// why).
  virtual bool ListAll(TableRows& rows) = 0;

  /// True when every change is kept beyond the run, so that nothing is
  /// ever left unsaved.
  virtual bool KeepsChanges() const { return false; }
  /// True when ListAll() can fail part-way, as reading a file can.
  virtual bool ReadsMayFail() const { return false; }
  /// True when the typed `cp949_name`, spelled as `spelling` says, is a
  /// file the store itself is kept in.
  virtual bool HoldsFile(const char* /*cp949_name*/,
                         NameSpelling /*spelling*/) const {
    return false;
  }
};

#endif  // REGISTER_EMPLOYEE_STORE_H_
