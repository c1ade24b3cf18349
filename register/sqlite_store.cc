/*
 * Keeps the employees and both pay rates in an SQLite file through statements prepared once and
 * reused. Changes run through Write, which opens a write transaction when none is open and commits
 * it at once or, when grouping, by age. Searches and rate reads go through Read, which opens or
 * renews a shared read transaction when grouping. The two kinds of transaction are never open
 * together, so one start time serves both. PrepareAll must have succeeded before other calls, and
 * a search must have found an employee before he is read or changed.
 */
#include "register/sqlite_store.h"

#include <cstring>
#include <ostream>
#include <string>
#include <utility>

#include "platform/register_files.h"
#include "register/sqlite_schema.h"

namespace {

// These numbers are stored in the register: Append binds them and RowEmployee turns them back into
// a class, so changing one would misread the rows already written.
constexpr int kKindRegular = 1;
constexpr int kKindTemporary = 2;
constexpr int kKindSales = 3;
// The age is looked at only when a Read or Write comes: a group 99 ms old stays open, one of 100
// ms is committed by that call.
constexpr auto kLongestGroup = std::chrono::milliseconds(100);

// The columns of sqlite_schema's employee rows.
enum Column {
  // Counted from 0, as SQLite counts result columns. The searches and the list both go through
  // RowEmployee, so both must select their columns in this order.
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

// A regular employee leaves the switch for the last return, so a value outside the three kinds is
// also stored as 1.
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

// Resets a statement when the step that used it is over, whatever came of
// it, so that no statement keeps a read open between dialogues.
class Used {
 public:
  // The reset comes at the end of the scope, after a return expression has been worked out, so
  // that expression may still read the row's columns.
  Used(const sqlite::Api& api, sqlite3_stmt* statement)
      : api_(api), statement_(statement) {}
  Used(const Used&) = delete;
  Used& operator=(const Used&) = delete;
  ~Used() { api_.reset(statement_); }

 private:
  const sqlite::Api& api_;
  sqlite3_stmt* statement_;
};

}  // namespace

SqliteStore::Statement::~Statement() {
  if (statement_ != nullptr) api_->finalize(statement_);
}

// The length of -1 has SQLite read the text up to its NUL. When preparing fails SQLite sets the
// statement to null, so the destructor has nothing to finalize.
bool SqliteStore::Statement::Prepare(const sqlite::Api& api, sqlite3* db,
                                     const char* sql) {
  api_ = &api;
  return api.prepare_v2(db, sql, -1, &statement_, nullptr) == sqlite::kOk;
}

SqliteStore::SqliteStore(const sqlite::Api& api, sqlite3* db, std::string name,
                         std::string shown, std::ostream& err,
                         const char* program)
    : api(api),
      connection(db, Closer{&api}),
      db(db),
      fileName(std::move(name)),
      shownName(std::move(shown)),
      errors(err),
      programName(program) {
  WatchWaits(this);
}

// The watch is taken off first, so that no wait calls back into a store being destroyed. Finish
// can still commit, since the members, statements and connection among them, are destroyed only
// after this body.
SqliteStore::~SqliteStore() {
  WatchWaits(nullptr);
  Finish();
}

// Stops at the first statement that fails, leaving the later ones unprepared. SQLite checks each
// against the file's tables, so a register lacking a table or column is found here and not at the
// first change.
bool SqliteStore::PrepareAll() {
  return begin.Prepare(api, db, "BEGIN IMMEDIATE") &&
         beginRead.Prepare(api, db, "BEGIN") &&
         commit.Prepare(api, db, "COMMIT") &&
         rollback.Prepare(api, db, "ROLLBACK") &&
         insert.Prepare(api, db, sqlite_schema::kInsert) &&
         find.Prepare(api, db, sqlite_schema::kFind) &&
         remove.Prepare(api, db, sqlite_schema::kRemove) &&
         listAll.Prepare(api, db, sqlite_schema::kListAll) &&
         rates.Prepare(api, db, sqlite_schema::kRates) &&
         setAddress.Prepare(api, db, sqlite_schema::kSetAddress) &&
         setSalary.Prepare(api, db, sqlite_schema::kSetSalary) &&
         setDaysWorked.Prepare(api, db, sqlite_schema::kSetDaysWorked) &&
         setSalesVolume.Prepare(api, db, sqlite_schema::kSetSalesVolume) &&
         setDailyWage.Prepare(api, db, sqlite_schema::kSetDailyWage) &&
         setCommissionRate.Prepare(api, db, sqlite_schema::kSetCommissionRate);
}

bool SqliteStore::Finish() {
  EndRead();
  return !inGroup || Commit();
}

// The result of the commit has no one to go to here: a failure is told by TakeBack and counted in
// lost.
void SqliteStore::BeforeWaiting() {
  EndRead();
  if (inGroup) Commit();
}

// A script's searches between two changes share one read transaction, as
// its changes share one write transaction: each read of its own would take
// and release the file's locks. It never outlives the group's 100 ms or a
// wait, so another clerk's change is seen as soon.
void SqliteStore::Read() {
  // Without grouping, each search is a transaction of its own, which ends when its statement is
  // reset.
  if (!grouping) return;
  const auto now = std::chrono::steady_clock::now();
  // A group that searches go on reading in is still committed in time.
  if (inGroup) {
    // Inside the group a search sees the changes not yet committed, and needs no BEGIN, which
    // SQLite refuses within a transaction. With a group begun at 0 ms, a search at 60 ms returns
    // here; one at 100 ms commits and goes on to open a read transaction.
    if (now - groupStart < kLongestGroup) return;
    Commit();
  }
  if (inRead && now - groupStart < kLongestGroup) return;
  EndRead();
  const Used used(api, beginRead.get());
  // When BEGIN fails, inRead stays false and the search simply runs in a transaction of its own.
  if (api.step(beginRead.get()) != sqlite::kDone) return;
  inRead = true;
  groupStart = std::chrono::steady_clock::now();
}

void SqliteStore::EndRead() {
  if (!inRead) return;
  inRead = false;
  const Used used(api, commit.get());
  api.step(commit.get());
}

// BEGIN IMMEDIATE takes the write lock at once: a transaction that began
// as a read and then wrote would fail outright when another run wrote in
// between, where this one waits its turn for the busy timeout.
template <typename Change>
ChangeOutcome SqliteStore::Write(Change change) {
  // The read transaction has to end first, since SQLite does not nest BEGIN.
  EndRead();
  if (!inGroup) {
    const Used used(api, begin.get());
    if (api.step(begin.get()) != sqlite::kDone) {
      // The one change counted is the caller's, which never ran; no group is open, so pending is
      // 0.
      TakeBack(1, api.errmsg(db));
      return ChangeOutcome::kFailed;
    }
    inGroup = true;
    groupStart = std::chrono::steady_clock::now();
  }
  const ChangeOutcome outcome = change();
  if (outcome == ChangeOutcome::kFailed) {
    // The failed change is added for the message but not to lost, since it was never confirmed.
    // With one change pending and the next failing, the message says 2 and lost grows by 1.
    TakeBack(pending + 1, api.errmsg(db));
    return outcome;
  }
  // A stale change altered no row, so it is not counted, but the group stays open for the next
  // one.
  if (outcome == ChangeOutcome::kDone) ++pending;
  if (!grouping ||
      std::chrono::steady_clock::now() - groupStart >= kLongestGroup) {
    // A failed commit turns the outcome into a failure, so the setters leave the employee in
    // memory as he was.
    if (!Commit()) return ChangeOutcome::kFailed;
  }
  return outcome;
}

bool SqliteStore::Commit() {
  const Used used(api, commit.get());
  if (api.step(commit.get()) == sqlite::kDone) {
    inGroup = false;
    pending = 0;
    return true;
  }
  TakeBack(pending, api.errmsg(db));
  return false;
}

// The reason is copied first: rolling back replaces the connection's
// message.
void SqliteStore::TakeBack(std::int64_t changes, const char* reason) {
  const std::string why(reason);
  // After some errors SQLite has already rolled back by itself, and a ROLLBACK would then fail.
  // Autocommit is 0 only while a transaction is still open.
  if (api.get_autocommit(db) == 0) {
    const Used used(api, rollback.get());
    api.step(rollback.get());
  }
  inGroup = false;
  lost += pending;
  pending = 0;
  errors << programName << ": cannot write '" << shownName << "': " << why;
  if (changes > 1) errors << "; " << changes << " changes were not kept";
  errors << '\n' << std::flush;
}

// A failed read takes nothing back and counts nothing as lost. It has to be told before another
// library call replaces the connection's message.
void SqliteStore::TellReadFailure() {
  errors << programName << ": cannot read '" << shownName
         << "': " << api.errmsg(db) << '\n'
         << std::flush;
}

// The statement must stand on a row. Its bytes are copied into strings at once, because SQLite's
// pointers end with the next step or reset.
std::unique_ptr<Employee> SqliteStore::RowEmployee(sqlite3_stmt* row) const {
  const auto text = [this, row](int column) {
    // An empty BLOB reads as a null pointer.
    const void* const bytes = api.column_blob(row, column);
    const int size = api.column_bytes(row, column);
    return bytes == nullptr ? std::string()
                            : std::string(static_cast<const char*>(bytes),
                                          static_cast<std::size_t>(size));
  };
  const auto number = [this, row](int column) {
    return static_cast<std::int32_t>(api.column_int64(row, column));
  };
  const std::string name = text(kName);
  const std::string residentNumber = text(kResidentNumber);
  const std::string address = text(kAddress);
  const Date hired(number(kHireYear), number(kHireMonth), number(kHireDay));
  switch (api.column_int64(row, kKind)) {
    case kKindTemporary:
      return std::make_unique<TemporaryEmployee>(
          name.c_str(), residentNumber.c_str(), address.c_str(), hired,
          number(kDaysWorked));
    case kKindSales:
      return std::make_unique<SalesEmployee>(
          name.c_str(), residentNumber.c_str(), address.c_str(), hired,
          number(kSalary), number(kSalesVolume));
    // Any number other than 2 or 3 is read as a regular employee, the counterpart of KindNumber's
    // last return.
    default:
      return std::make_unique<RegularEmployee>(
          name.c_str(), residentNumber.c_str(), address.c_str(), hired,
          number(kSalary));
  }
}

ChangeOutcome SqliteStore::Append(std::unique_ptr<Employee> employee) {
  return Write([this, &employee] {
    sqlite3_stmt* const row = insert.get();
    const Used used(api, row);
    // The null last argument tells SQLite not to copy, so the bytes must stay valid until the step
    // below. They are bound as a BLOB, as FindByName binds its name: SQLite never holds a TEXT
    // equal to a BLOB.
    const auto blob = [this, row](int index, const String& text) {
      api.bind_blob(row, index, text.CStr(),
                    static_cast<int>(std::strlen(text.CStr())), nullptr);
    };
    const auto figure = [this, row](int index, std::int32_t value) {
      api.bind_int64(row, index, value);
    };
    // Bindings stay from the row before: the figures this kind lacks are
    // bound anew, as NULL (a BLOB bound from no bytes).
    const auto none = [this, row](int index) {
      api.bind_blob(row, index, nullptr, 0, nullptr);
    };
    // Parameters count from 1 and leave out the id and version, so each is its Column less one:
    // kSalary is column 9 and parameter 8.
    figure(1, KindNumber(employee->Kind()));
    blob(2, employee->Name());
    blob(3, employee->ResidentNumber());
    blob(4, employee->Address());
    figure(5, employee->HireDate().year());
    figure(6, employee->HireDate().month());
    figure(7, employee->HireDate().day());
    none(8);
    none(9);
    none(10);
    switch (employee->Kind()) {
      case EmployeeKind::kTemporary:
        figure(9, KindCast<TemporaryEmployee>(*employee).GetDaysWorked());
        break;
      case EmployeeKind::kSales:
        figure(10, KindCast<SalesEmployee>(*employee).GetSalesVolume());
        // A sales employee has a salary too: parameters 8 and 10 get figures and 9 stays NULL.
        [[fallthrough]];
      case EmployeeKind::kRegular:
        figure(8, KindCast<RegularEmployee>(*employee).GetSalary());
        break;
    }
    return api.step(row) == sqlite::kDone ? ChangeOutcome::kDone
                                          : ChangeOutcome::kFailed;
  });
}

// Gives nothing both when no one has the name and when the read fails; only the failure is told.
// The employee found before is replaced only by a new match.
std::optional<EmployeeHandle> SqliteStore::FindByName(const char* name) {
  Read();
  sqlite3_stmt* const row = find.get();
  const Used used(api, row);
  api.bind_blob(row, 1, name, static_cast<int>(std::strlen(name)), nullptr);
  const int result = api.step(row);
  if (result == sqlite::kDone) return std::nullopt;
  if (result != sqlite::kRow) {
    TellReadFailure();
    return std::nullopt;
  }
  found = RowEmployee(row);
  return EmployeeHandle{api.column_int64(row, kId),
                        api.column_int64(row, kVersion)};
}

// The handle is not looked at: the answer is the employee of the latest successful search, and the
// reference lasts until the next one.
const Employee& SqliteStore::EmployeeAt(const EmployeeHandle&) {
  return *found;
}

// The caller binds the parameters first and resets afterwards. A statement that ran but changed no
// row is stale, not failed, so Write keeps the group's other changes.
ChangeOutcome SqliteStore::ApplyTo(const Statement& statement) {
  if (api.step(statement.get()) != sqlite::kDone) {
    return ChangeOutcome::kFailed;
  }
  return api.changes(db) == 1 ? ChangeOutcome::kDone : ChangeOutcome::kStale;
}

// The employee in memory is left alone, so EmployeeAt still answers with him until another is
// found.
ChangeOutcome SqliteStore::RemoveAt(const EmployeeHandle& handle) {
  return Write([this, &handle] {
    const Used used(api, remove.get());
    api.bind_int64(remove.get(), 1, handle.key);
    api.bind_int64(remove.get(), 2, handle.version);
    return ApplyTo(remove);
  });
}

ChangeOutcome SqliteStore::SetAddressAt(const EmployeeHandle& handle,
                                        const char* address) {
  const ChangeOutcome outcome = Write([this, &handle, address] {
    const Used used(api, setAddress.get());
    api.bind_int64(setAddress.get(), 1, handle.key);
    api.bind_int64(setAddress.get(), 2, handle.version);
    // Bound without a copy, which holds because Write runs the change before it returns, while the
    // caller's address is still there.
    api.bind_blob(setAddress.get(), 3, address,
                  static_cast<int>(std::strlen(address)), nullptr);
    return ApplyTo(setAddress);
  });
  // Only a confirmed change reaches the employee in memory, so the handle must come from the
  // latest search, or another employee would be altered.
  if (outcome == ChangeOutcome::kDone) found->SetAddress(address);
  return outcome;
}

ChangeOutcome SqliteStore::SetSalaryAt(const EmployeeHandle& handle,
                                       std::int32_t salary) {
  const ChangeOutcome outcome = Write([this, &handle, salary] {
    const Used used(api, setSalary.get());
    api.bind_int64(setSalary.get(), 1, handle.key);
    api.bind_int64(setSalary.get(), 2, handle.version);
    api.bind_int64(setSalary.get(), 3, salary);
    return ApplyTo(setSalary);
  });
  if (outcome == ChangeOutcome::kDone) {
    // The cast needs an employee with a salary, so the caller must have looked at his kind before
    // the change.
    KindCast<RegularEmployee>(*found).SetSalary(salary);
  }
  return outcome;
}

ChangeOutcome SqliteStore::SetDaysWorkedAt(const EmployeeHandle& handle,
                                           std::int32_t days) {
  const ChangeOutcome outcome = Write([this, &handle, days] {
    const Used used(api, setDaysWorked.get());
    api.bind_int64(setDaysWorked.get(), 1, handle.key);
    api.bind_int64(setDaysWorked.get(), 2, handle.version);
    api.bind_int64(setDaysWorked.get(), 3, days);
    return ApplyTo(setDaysWorked);
  });
  if (outcome == ChangeOutcome::kDone) {
    KindCast<TemporaryEmployee>(*found).SetDaysWorked(days);
  }
  return outcome;
}

ChangeOutcome SqliteStore::SetSalesVolumeAt(const EmployeeHandle& handle,
                                            std::int32_t volume) {
  const ChangeOutcome outcome = Write([this, &handle, volume] {
    const Used used(api, setSalesVolume.get());
    api.bind_int64(setSalesVolume.get(), 1, handle.key);
    api.bind_int64(setSalesVolume.get(), 2, handle.version);
    api.bind_int64(setSalesVolume.get(), 3, volume);
    return ApplyTo(setSalesVolume);
  });
  if (outcome == ChangeOutcome::kDone) {
    KindCast<SalesEmployee>(*found).SetSalesVolume(volume);
  }
  return outcome;
}

PayRates SqliteStore::Rates() {
  Read();
  return ReadRates();
}

// Kept apart from Read so that ListAll can use it inside its own transaction, where Read might try
// to begin another. On failure the rates are those of a fresh PayRates.
PayRates SqliteStore::ReadRates() {
  const Used used(api, rates.get());
  PayRates current;
  if (api.step(rates.get()) != sqlite::kRow) {
    TellReadFailure();
    return current;
  }
  current.dailyWage =
      static_cast<std::int32_t>(api.column_int64(rates.get(), 0));
  current.commissionRate = api.column_double(rates.get(), 1);
  return current;
}

// The rates are every employee's, so a change applies whatever another run
// set them to in between.
ChangeOutcome SqliteStore::SetDailyWage(std::int32_t wage) {
  return Write([this, wage] {
    const Used used(api, setDailyWage.get());
    api.bind_int64(setDailyWage.get(), 1, wage);
    // No version is bound here, so meeting no row cannot mean a stale handle: it counts as a
    // failure, and Write takes the group back.
    return ApplyTo(setDailyWage) == ChangeOutcome::kDone
               ? ChangeOutcome::kDone
               : ChangeOutcome::kFailed;
  });
}

ChangeOutcome SqliteStore::SetCommissionRate(std::int32_t rate) {
  return Write([this, rate] {
    const Used used(api, setCommissionRate.get());
    api.bind_double(setCommissionRate.get(), 1, rate);
    return ApplyTo(setCommissionRate) == ChangeOutcome::kDone
               ? ChangeOutcome::kDone
               : ChangeOutcome::kFailed;
  });
}

// A table is written out as it is read, and its reader may be behind: the
// open group is committed first, so that no other run waits on this one's
// lock meanwhile. The rates and the rows are read in one transaction, so
// the pay shown is that of one moment.
bool SqliteStore::ListAll(TableRows& rows) {
  EndRead();
  // A failed commit is told but does not stop the list, which then shows the register without
  // those changes.
  if (inGroup) Commit();
  {
    // Neither inRead nor inGroup is set for this transaction, so a wait while rows are written out
    // does not let BeforeWaiting end it in the middle of the list.
    const Used used(api, beginRead.get());
    if (api.step(beginRead.get()) != sqlite::kDone) {
      TellReadFailure();
      return false;
    }
  }
  const PayRates current = ReadRates();
  sqlite3_stmt* const row = listAll.get();
  bool whole = true;
  {
    // The scope resets the list before the COMMIT below, since SQLite keeps a read open while a
    // statement is still running.
    const Used used(api, row);
    std::int64_t position = 0;
    for (;;) {
      const int result = api.step(row);
      if (result == sqlite::kDone) break;
      if (result != sqlite::kRow) {
        TellReadFailure();
        // Rows already handed over are not taken back; the false result is what marks the list as
        // cut short.
        whole = false;
        break;
      }
      // The position counts the rows as they come, from 0, and is not the stored id. The employee
      // lives only for this call, so Row must not keep a reference to him.
      rows.Row(position++, *RowEmployee(row), current);
    }
  }
  const Used used(api, commit.get());
  api.step(commit.get());
  return whole;
}

bool SqliteStore::HoldsFile(const char* cp949_name,
                            NameSpelling spelling) const {
  // In WAL mode SQLite keeps two more files beside the database: for reg.db, the names reg.db-wal
  // and reg.db-shm count as the register's too.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (register_files::SameFile(cp949_name, spelling, fileName + suffix)) {
      return true;
    }
  }
  return false;
}
