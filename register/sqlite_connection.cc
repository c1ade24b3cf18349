#include "register/sqlite_connection.h"

#include <string>
#include <utility>

#include "platform/register_files.h"
#include "register/sql_schema.h"

SqliteConnection::SqliteConnection(const sqlite::Api& api, sqlite3* db,
                                   std::string name)
    : api_(api),
      connection_(db, Closer{&api}),
      db_(db),
      file_name_(std::move(name)) {}

SqliteConnection::~SqliteConnection() = default;

bool SqliteConnection::PrepareAll() {
  const auto prepare = [this](Statement& statement, const char* sql) {
    sqlite3_stmt* prepared = nullptr;
    const bool made =
        api_.prepare_v2(db_, sql, -1, &prepared, nullptr) == sqlite::kOk;
    statement = Statement(prepared, Finalizer{&api_});
    return made;
  };
  // BEGIN IMMEDIATE takes the write lock at once: a transaction that began
  // as a read and then wrote would fail outright when another run wrote in
  // between, where this one waits its turn for the busy timeout.
  if (!prepare(begin_write_, "BEGIN IMMEDIATE") ||
      !prepare(begin_read_, "BEGIN") || !prepare(commit_, "COMMIT") ||
      !prepare(rollback_, "ROLLBACK")) {
    return false;
  }
  for (int i = 0; i < kSqlStatementCount; ++i) {
    if (!prepare(statements_[i], sql_schema::kStatements[i])) return false;
  }
  return true;
}

bool SqliteConnection::Execute(sqlite3_stmt* statement) {
  const bool done = api_.step(statement) == sqlite::kDone;
  api_.reset(statement);
  return done;
}

bool SqliteConnection::Begin(bool write) {
  return Execute(write ? begin_write_.get() : begin_read_.get());
}

bool SqliteConnection::Commit() { return Execute(commit_.get()); }

void SqliteConnection::Rollback() {
  if (api_.get_autocommit(db_) == 0) Execute(rollback_.get());
}

SqlStep SqliteConnection::Step() {
  switch (api_.step(running_)) {
    case sqlite::kRow:
      return SqlStep::kRow;
    case sqlite::kDone:
      return SqlStep::kDone;
    default:
      return SqlStep::kFailed;
  }
}

// Bindings stay from the run before, so every parameter is bound anew: a
// missing figure as NULL (a BLOB bound from no bytes). Bytes are bound
// without a copy: they outlive the run.
SqlStep SqliteConnection::Run(SqlStatement statement,
                              const SqlValue* parameters, int count) {
  running_ = statements_[static_cast<int>(statement)].get();
  for (int i = 0; i < count; ++i) {
    const SqlValue& value = parameters[i];
    const int index = i + 1;
    switch (value.type) {
      case SqlValue::Type::kNull:
        api_.bind_blob(running_, index, nullptr, 0, nullptr);
        break;
      case SqlValue::Type::kInteger:
        api_.bind_int64(running_, index, value.integer);
        break;
      case SqlValue::Type::kReal:
        api_.bind_double(running_, index, value.real);
        break;
      case SqlValue::Type::kBytes:
        api_.bind_blob(running_, index, value.bytes.data(),
                       static_cast<int>(value.bytes.size()), nullptr);
        break;
    }
  }
  return Step();
}

SqlStep SqliteConnection::Next() { return Step(); }

void SqliteConnection::Reset() {
  if (running_ != nullptr) api_.reset(running_);
  running_ = nullptr;
}

std::int64_t SqliteConnection::Integer(int column) const {
  return api_.column_int64(running_, column);
}

double SqliteConnection::Real(int column) const {
  return api_.column_double(running_, column);
}

std::string SqliteConnection::Bytes(int column) const {
  // An empty BLOB reads as a null pointer.
  const void* const bytes = api_.column_blob(running_, column);
  const int size = api_.column_bytes(running_, column);
  return bytes == nullptr ? std::string()
                          : std::string(static_cast<const char*>(bytes),
                                        static_cast<std::size_t>(size));
}

std::int64_t SqliteConnection::Changes() const { return api_.changes(db_); }

std::string SqliteConnection::Reason() const { return api_.errmsg(db_); }

bool SqliteConnection::HoldsFile(const char* cp949_name,
                                 NameSpelling spelling) const {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (register_files::SameFile(cp949_name, spelling, file_name_ + suffix)) {
      return true;
    }
  }
  return false;
}
