/*
 * Keeps the employee register through a SqlConnection, turning finds, changes and listings into
 * named statements and rows back into employees. Changes go through Write(), which joins the open
 * write transaction or begins one; Commit() or TakeBack() closes it. While grouping_ is set,
 * neighbouring changes, or neighbouring reads, share a transaction for about 100 ms. At most one
 * of in_group_ and in_read_ is true, so both can use group_start_. Changing an employee needs a
 * find first: FindByName() fills found_ and gives a handle of id and version, by which the setters
 * name the row before bringing found_ in step.
 */
#include "register/sql_store.h"

#include <cstring>
#include <ostream>
#include <string>
#include <utility>

#include "platform/messages.h"

namespace {

// The kind column stores these numbers, and the schema's CHECKs and the updates' WHERE clauses
// spell them out, so changing one would misread registers already written.
constexpr int kKindRegular = 1;
constexpr int kKindTemporary = 2;
constexpr int kKindSales = 3;
// Tested when the next read or change comes, with no timer here: a search 99 ms in still shares
// the transaction, one at 100 ms ends it first.
constexpr auto kLongestGroup = std::chrono::milliseconds(100);

// The columns of sql_schema's employee rows.
enum Column {
  // Positions count from 0 in the order of EMPLOYEE_COLUMNS, so kSalary is 9; a column added there
  // must be added here at the same place.
  kId,
  kVersion,
  kKind,
  kName,
  kResidentNumber,
  kAddress,
  kHireYear,
  kHireMonth,
  kHireDay,
  kSalary,
  kDaysWorked,
  kSalesVolume,
};

int KindNumber(EmployeeKind kind) {
  switch (kind) {
    case EmployeeKind::kTemporary:
      return kKindTemporary;
    case EmployeeKind::kSales:
      return kKindSales;
    case EmployeeKind::kRegular:
      break;
  }
  return kKindRegular;
}

// The bytes are borrowed, so `text` must outlive the statement's run. It must not be null; an
// empty text is bound as zero bytes, not as NULL, which the NOT NULL columns would refuse.
SqlValue Text(const char* text) {
  return SqlValue::Bytes(std::string_view(text, std::strlen(text)));
}

// Ends a statement's run when the code that used it is done, whatever came
// of it, so that no statement keeps a read open between dialogues.
class Used {
 public:
  explicit Used(SqlConnection& sql) : sql_(sql) {}
  Used(const Used&) = delete;
  Used& operator=(const Used&) = delete;
  ~Used() { sql_.Reset(); }

 private:
  SqlConnection& sql_;
};

}  // namespace

// `connection` must not be null, and connection_ must be declared before sql_, which is bound to
// what it holds.
SqlStore::SqlStore(std::unique_ptr<SqlConnection> connection, std::string shown,
                   std::ostream& err, const char* program)
    : connection_(std::move(connection)),
      sql_(*connection_),
      shown_name_(std::move(shown)),
      errors_(err),
      program_name_(program) {
  WatchWaits(this);
}

SqlStore::~SqlStore() {
  WatchWaits(nullptr);
  Finish();
}

// True when no write was open or its commit succeeded. A second call finds nothing open, so the
// destructor may follow an earlier Finish().
bool SqlStore::Finish() {
  EndRead();
  return !in_group_ || Commit();
}

void SqlStore::BeforeWaiting() {
  EndRead();
  // The result can be dropped, since a commit that fails is told by TakeBack().
  if (in_group_) Commit();
}

// A script's searches between two changes share one read transaction, as
// its changes share one write transaction: each read of its own would take
// and release the register's locks. It never outlives the group's 100 ms
// or a wait, so another clerk's change is seen as soon.
void SqlStore::Read() {
  if (!grouping_) return;
  const auto now = std::chrono::steady_clock::now();
  // A group that searches go on reading in is still committed in time.
  if (in_group_) {
    // Searching inside the open write transaction lets a script find its own changes before they
    // are committed.
    if (now - group_start_ < kLongestGroup) return;
    Commit();
  }
  if (in_read_ && now - group_start_ < kLongestGroup) return;
  EndRead();
  // Nothing is told here: the search still runs, outside a shared transaction, and reports its own
  // failure.
  if (!sql_.Begin(false)) return;
  in_read_ = true;
  group_start_ = std::chrono::steady_clock::now();
}

void SqlStore::EndRead() {
  if (!in_read_) return;
  in_read_ = false;
  // A read has no changes to lose, so a failed commit needs no message.
  sql_.Commit();
}

// Runs `change` in a write transaction. A stale outcome leaves the group open with its earlier
// changes; a failed one takes the whole group back. Even a change that was done is answered
// kFailed when the commit right after it fails.
template <typename Change>
ChangeOutcome SqlStore::Write(Change change) {
  EndRead();
  if (!in_group_) {
    if (!sql_.Begin(true)) {
      TakeBack(1, sql_.Reason());
      return ChangeOutcome::kFailed;
    }
    in_group_ = true;
    // Taken after Begin(), which may wait for another run's write lock, so that the wait does not
    // use up the group's time.
    group_start_ = std::chrono::steady_clock::now();
  }
  const ChangeOutcome outcome = change();
  if (outcome == ChangeOutcome::kFailed) {
    // The reason is copied out before TakeBack() rolls back, which could replace it.
    TakeBack(pending_ + 1, sql_.Reason());
    return outcome;
  }
  if (outcome == ChangeOutcome::kDone) ++pending_;
  if (!grouping_ ||
      std::chrono::steady_clock::now() - group_start_ >= kLongestGroup) {
    if (!Commit()) return ChangeOutcome::kFailed;
  }
  return outcome;
}

bool SqlStore::Commit() {
  if (sql_.Commit()) {
    in_group_ = false;
    pending_ = 0;
    return true;
  }
  TakeBack(pending_, sql_.Reason());
  return false;
}

// Rolls back the group and tells why. With four changes pending and a fifth failing, `changes` is
// 5 and the message says so, while lost_ grows by 4: the caller learns of the fifth from its own
// kFailed. A single change gets no count.
void SqlStore::TakeBack(std::int64_t changes, const std::string& reason) {
  sql_.Rollback();
  in_group_ = false;
  lost_ += pending_;
  pending_ = 0;
  errors_ << program_name_ << ": ";
  PutMessage(errors_, Message::kCannotWriteRegister, {shown_name_, reason});
  if (changes > 1) {
    PutMessage(errors_, Message::kChangesNotKept, {std::to_string(changes)});
  }
  errors_ << '\n' << std::flush;
}

void SqlStore::TellReadFailure() {
  errors_ << program_name_ << ": ";
  PutMessage(errors_, Message::kCannotReadRegister,
             {shown_name_, sql_.Reason()});
  errors_ << '\n' << std::flush;
}

// Reads the current row, so it must run before Reset() or Next(). Only the columns its kind fills
// are read, as the others are NULL.
std::unique_ptr<Employee> SqlStore::RowEmployee() const {
  const auto number = [this](int column) {
    // Nothing is cut off, because the schema keeps these columns within 32 bits.
    return static_cast<std::int32_t>(sql_.Integer(column));
  };
  const std::string name = sql_.Bytes(kName);
  const std::string resident_number = sql_.Bytes(kResidentNumber);
  const std::string address = sql_.Bytes(kAddress);
  const Date hired(number(kHireYear), number(kHireMonth), number(kHireDay));
  switch (sql_.Integer(kKind)) {
    case kKindTemporary:
      return std::make_unique<TemporaryEmployee>(
          name.c_str(), resident_number.c_str(), address.c_str(), hired,
          number(kDaysWorked));
    case kKindSales:
      return std::make_unique<SalesEmployee>(
          name.c_str(), resident_number.c_str(), address.c_str(), hired,
          number(kSalary), number(kSalesVolume));
    default:
      return std::make_unique<RegularEmployee>(
          name.c_str(), resident_number.c_str(), address.c_str(), hired,
          number(kSalary));
  }
}

ChangeOutcome SqlStore::Append(std::unique_ptr<Employee> employee) {
  return Write([this, &employee] {
    // The last three values start as NULL and are filled by kind, as the schema's CHECKs demand:
    // salary at 7, days worked at 8, sales volume at 9. A sales employee sets 9 and falls through
    // to set 7 as well.
    SqlValue values[10] = {
        SqlValue::Integer(KindNumber(employee->Kind())),
        Text(employee->Name().CStr()),
        Text(employee->ResidentNumber().CStr()),
        Text(employee->Address().CStr()),
        SqlValue::Integer(employee->HireDate().year()),
        SqlValue::Integer(employee->HireDate().month()),
        SqlValue::Integer(employee->HireDate().day()),
    };
    switch (employee->Kind()) {
      case EmployeeKind::kTemporary:
        values[8] = SqlValue::Integer(
            KindCast<TemporaryEmployee>(*employee).GetDaysWorked());
        break;
      case EmployeeKind::kSales:
        values[9] = SqlValue::Integer(
            KindCast<SalesEmployee>(*employee).GetSalesVolume());
        [[fallthrough]];
      case EmployeeKind::kRegular:
        values[7] =
            SqlValue::Integer(KindCast<RegularEmployee>(*employee).GetSalary());
        break;
    }
    const Used used(sql_);
    return sql_.Run(SqlStatement::kInsert, values, 10) == SqlStep::kDone
               ? ChangeOutcome::kDone
               : ChangeOutcome::kFailed;
  });
}

// Of several employees with one name, the one added first is found. Nothing is returned both for
// no match and for a failure, but only the failure is told; either way found_ keeps the employee
// found before.
std::optional<EmployeeHandle> SqlStore::FindByName(const char* name) {
  Read();
  const Used used(sql_);
  const SqlValue searched = Text(name);
  const SqlStep step = sql_.Run(SqlStatement::kFind, &searched, 1);
  if (step == SqlStep::kDone) return std::nullopt;
  if (step != SqlStep::kRow) {
    TellReadFailure();
    return std::nullopt;
  }
  found_ = RowEmployee();
  return EmployeeHandle{sql_.Integer(kId), sql_.Integer(kVersion)};
}

// The handle is not looked at: the answer is the last employee found, so a successful FindByName()
// must come first, and the next one replaces the object referred to.
const Employee& SqlStore::EmployeeAt(const EmployeeHandle&) { return *found_; }

// A handle serves one change. Found at version 3, a row moves to 4 when its address is set; a
// second change with the same handle still asks for version 3, matches no row and is kStale.
ChangeOutcome SqlStore::ChangeRow(SqlStatement statement,
                                  const EmployeeHandle& found,
                                  const SqlValue& value) {
  return Write([this, statement, &found, &value] {
    const SqlValue values[] = {SqlValue::Integer(found.key),
                               SqlValue::Integer(found.version), value};
    // The delete has only the id and version as parameters, so its null value is not bound.
    const int count = statement == SqlStatement::kRemove ? 2 : 3;
    const Used used(sql_);
    if (sql_.Run(statement, values, count) != SqlStep::kDone) {
      return ChangeOutcome::kFailed;
    }
    return sql_.Changes() == 1 ? ChangeOutcome::kDone : ChangeOutcome::kStale;
  });
}

ChangeOutcome SqlStore::RemoveAt(const EmployeeHandle& found) {
  return ChangeRow(SqlStatement::kRemove, found, SqlValue::Null());
}

ChangeOutcome SqlStore::SetAddressAt(const EmployeeHandle& found,
                                     const char* address) {
  const ChangeOutcome outcome =
      ChangeRow(SqlStatement::kSetAddress, found, Text(address));
  if (outcome == ChangeOutcome::kDone) found_->SetAddress(address);
  return outcome;
}

ChangeOutcome SqlStore::SetSalaryAt(const EmployeeHandle& found,
                                    std::int32_t salary) {
  const ChangeOutcome outcome =
      ChangeRow(SqlStatement::kSetSalary, found, SqlValue::Integer(salary));
  if (outcome == ChangeOutcome::kDone) {
    // The cast holds for sales employees too, and kDone rules out temporary ones, since the update
    // skips kind 2.
    KindCast<RegularEmployee>(*found_).SetSalary(salary);
  }
  return outcome;
}

ChangeOutcome SqlStore::SetDaysWorkedAt(const EmployeeHandle& found,
                                        std::int32_t days) {
  const ChangeOutcome outcome =
      ChangeRow(SqlStatement::kSetDaysWorked, found, SqlValue::Integer(days));
  if (outcome == ChangeOutcome::kDone) {
    KindCast<TemporaryEmployee>(*found_).SetDaysWorked(days);
  }
  return outcome;
}

ChangeOutcome SqlStore::SetSalesVolumeAt(const EmployeeHandle& found,
                                         std::int32_t volume) {
  const ChangeOutcome outcome = ChangeRow(SqlStatement::kSetSalesVolume, found,
                                          SqlValue::Integer(volume));
  if (outcome == ChangeOutcome::kDone) {
    KindCast<SalesEmployee>(*found_).SetSalesVolume(volume);
  }
  return outcome;
}

PayRates SqlStore::Rates() {
  Read();
  return ReadRates();
}

// Begins no transaction, so that ListAll() can call it inside its own. On failure the default
// PayRates is returned, after the message.
PayRates SqlStore::ReadRates() {
  const Used used(sql_);
  PayRates current;
  if (sql_.Run(SqlStatement::kRates, nullptr, 0) != SqlStep::kRow) {
    TellReadFailure();
    return current;
  }
  current.dailyWage = static_cast<std::int32_t>(sql_.Integer(0));
  current.commissionRate = sql_.Real(1);
  return current;
}

// The rates are every employee's, so a change applies whatever another run
// set them to in between.
ChangeOutcome SqlStore::ChangeRates(SqlStatement statement,
                                    const SqlValue& value) {
  return Write([this, statement, &value] {
    const Used used(sql_);
    // The one row of rates must be there, so a count other than 1 is a failure, not a stale
    // handle.
    return sql_.Run(statement, &value, 1) == SqlStep::kDone &&
                   sql_.Changes() == 1
               ? ChangeOutcome::kDone
               : ChangeOutcome::kFailed;
  });
}

ChangeOutcome SqlStore::SetDailyWage(std::int32_t wage) {
  return ChangeRates(SqlStatement::kSetDailyWage, SqlValue::Integer(wage));
}

ChangeOutcome SqlStore::SetCommissionRate(std::int32_t rate) {
  // Bound as a real because the column is one; a rate of 2 is kept as 2.0.
  return ChangeRates(SqlStatement::kSetCommissionRate, SqlValue::Real(rate));
}

// A table is written out as it is read, and its reader may be behind: the
// open group is committed first, so that no other run waits on this one's
// lock meanwhile. The rates and the rows are read in one transaction, so
// the pay shown is that of one moment.
bool SqlStore::ListAll(TableRows& rows) {
  EndRead();
  if (in_group_) Commit();
  // Begun without setting in_read_, so BeforeWaiting() does not end this transaction halfway
  // through the rows.
  if (!sql_.Begin(false)) {
    TellReadFailure();
    return false;
  }
  const PayRates current = ReadRates();
  bool whole = true;
  {
    // The inner block ends the statement's run before the transaction is committed below.
    const Used used(sql_);
    std::int64_t position = 0;
    for (SqlStep step = sql_.Run(SqlStatement::kListAll, nullptr, 0);
         step != SqlStep::kDone; step = sql_.Next()) {
      if (step != SqlStep::kRow) {
        TellReadFailure();
        whole = false;
        break;
      }
      rows.Row(position++, *RowEmployee(), current);
    }
  }
  sql_.Commit();
  return whole;
}

bool SqlStore::HoldsFile(const char* cp949_name, NameSpelling spelling) const {
  return sql_.HoldsFile(cp949_name, spelling);
}
