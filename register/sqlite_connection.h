// The register in an SQLite file: the SQL store's connection to the system's
// SQLite library, each statement prepared once and bound anew for each run.
#ifndef REGISTER_SQLITE_CONNECTION_H_
#define REGISTER_SQLITE_CONNECTION_H_

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sqlite_library.h"
#include "register/sql_connection.h"

/// A connection to a register file of the program's own schema.
class SqliteConnection : public SqlConnection {
 public:
  /// The mark in the file's header that it is this program's register.
  /// ("EmpR"; the schema's PRAGMA application_id = 1164800082).
  static constexpr std::uint32_t kApplicationId = 0x456D7052;
  /// The version of the schema this program makes and reads.
  static constexpr std::uint32_t kSchemaVersion = 1;

  /// Opens the register in the file `name` (as the library takes it). With
  /// `create`, a missing file is made first, whole or not at all. Null when
  /// it cannot be opened or is not a sound register, with the reason in
  /// `refusal`; then nothing has been created or changed.
  static std::unique_ptr<SqliteConnection> Open(const std::string& name,
                                                bool create,
                                                std::string& refusal);
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;
  ~SqliteConnection() override;

  bool Begin(bool write) override;
  bool Commit() override;
  void Rollback() override;
  SqlStep Run(SqlStatement statement, const SqlValue* parameters,
              int count) override;
  SqlStep Next() override;
  void Reset() override;
  std::int64_t Integer(int column) const override;
  double Real(int column) const override;
  std::string Bytes(int column) const override;
  std::int64_t Changes() const override;
  std::string Reason() const override;
  bool HoldsFile(const char* cp949_name, NameSpelling spelling) const override;

 private:
  SqliteConnection(const sqlite::Api& api, sqlite3* db, std::string name);
  bool PrepareAll();
  // Steps a statement of its own that gives no row, and resets it.
  bool Execute(sqlite3_stmt* statement);
  SqlStep Step();

  // Closes the connection, after every statement is finalized: it is
  // declared before them, so it is destroyed after them.
  struct Closer {
    const sqlite::Api* api;
    void operator()(sqlite3* db) const { api->close(db); }
  };
  // Finalizes a prepared statement.
  struct Finalizer {
    const sqlite::Api* api;
    void operator()(sqlite3_stmt* statement) const { api->finalize(statement); }
  };
  using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

  const sqlite::Api& api_;
  const std::unique_ptr<sqlite3, Closer> connection_;
  sqlite3* const db_;
  const std::string file_name_;

  Statement begin_write_, begin_read_, commit_, rollback_;
  Statement statements_[kSqlStatementCount];
  // The statement being run, or null.
  sqlite3_stmt* running_ = nullptr;
};

#endif  // REGISTER_SQLITE_CONNECTION_H_
