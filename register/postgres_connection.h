// The register on a PostgreSQL server: the SQL store's connection through
// the system's libpq. Every statement is prepared once on the connection
// and run with its parameters apart from its text (figures as text, the
// CP949 bytes as binary bytea); rows come back in binary.
//
// The server runs each change at READ COMMITTED with the row's version in
// its WHERE, so no change is lost between clerks; a transaction the server
// ends as a serialization failure or a deadlock is run again, its changes
// replayed in order, a few times.
#ifndef REGISTER_POSTGRES_CONNECTION_H_
#define REGISTER_POSTGRES_CONNECTION_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pq_library.h"
#include "register/sql_connection.h"

/// A connection to a register of the program's own schema on a server.
class PostgresConnection : public SqlConnection {
 public:
  /// Connects as `conninfo` (a libpq connection string or URI) says, and
  /// opens the register there; with `create`, its tables are made where
  /// they are missing. Null when it cannot be, with the reason in
  /// `refusal`. A `conninfo` that holds a password is refused before
  /// anything is sent.
  static std::unique_ptr<PostgresConnection> Open(const std::string& conninfo,
                                                  bool create,
                                                  std::string& refusal);
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;
  ~PostgresConnection() override;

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

 private:
  struct Finisher {
    const pq::Api* api;
    void operator()(PGconn* connection) const { api->finish(connection); }
  };
  struct Clearer {
    const pq::Api* api;
    void operator()(PGresult* result) const { api->clear(result); }
  };
  using Result = std::unique_ptr<PGresult, Clearer>;

  // A change run in the open write transaction, kept to be run again when
  // the server makes the transaction start over.
  struct Replayed {
    SqlStatement statement;
    std::vector<std::string> values;  // the parameters as sent
    std::vector<bool> nulls;
    std::vector<bool> binary;
    std::int64_t changes;
  };

  PostgresConnection(const pq::Api& api, PGconn* connection);
  bool PrepareAll();
  // Runs a statement of the connection's own that gives no row.
  bool Execute(const char* sql);
  // Sends one prepared statement, as Replayed holds it, and keeps its
  // result.
  Result Send(const Replayed& run);
  // True when `result` failed as a serialization failure or a deadlock.
  bool MustStartOver(const PGresult* result) const;
  // Begins the write transaction again and replays its changes; false when
  // one no longer does what it did.
  bool StartOver();
  // Takes the reason from `result`, or the connection's when there is none.
  void Failed(const PGresult* result);

  const pq::Api& api_;
  const std::unique_ptr<PGconn, Finisher> connection_;
  PGconn* const db_;
  Result result_;
  int row_ = 0;
  int rows_ = 0;
  std::int64_t changes_ = 0;
  std::string reason_;
  bool writing_ = false;
  std::vector<Replayed> replayed_;
};

#endif  // REGISTER_POSTGRES_CONNECTION_H_
