// The register on a PostgreSQL server: the SQL store's connection through
// the system's libpq. Every statement is prepared once on the connection
// and run with its parameters apart from its text (figures as text, the
// CP949 bytes as binary bytea); rows come back in binary.
//
// The server runs each change at READ COMMITTED with the row's version in
// its WHERE, so no change is lost between clerks. Write transactions take
// the register's write lock first, one at a time as SQLite's BEGIN
// IMMEDIATE does: two scripts' groups of changes, which hold their rows for
// up to 100 ms, would otherwise deadlock whenever they cross, and the
// group ended by the server would then find its rows changed by the other
// and be lost. A transaction the server
// ends as a serialization failure or a deadlock is run again, its changes
// replayed in order, a few times. A connection that is lost (the server
// restarted, the network dropped it) is made again before the next
// statement, and a write transaction lost with it is replayed. A write
// transaction writes a token of its own: when the connection is lost
// during its COMMIT, the token, written again, tells whether it was
// committed, so that a change is never made twice nor told lost when it
// was kept.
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

  // A statement as sent: a change run in the open write transaction is
  // kept so, to be run again when the server makes the transaction start
  // over or the connection is made anew.
  struct Replayed {
    std::string name;                 // the prepared statement's
    std::vector<std::string> values;  // the parameters as sent
    std::vector<bool> nulls;
    std::vector<bool> binary;
    std::int64_t changes = 0;
  };
  enum class Transaction { kNone, kRead, kWrite };
  // How starting a write transaction over ended.
  enum class Restart { kReplayed, kCommitted, kAgain, kFailed };

  PostgresConnection(const pq::Api& api, PGconn* connection);
  bool PrepareAll();
  // Runs a statement of the connection's own that gives no row.
  bool Execute(const char* sql);
  Result Send(const Replayed& run);
  // Writes the open write transaction's token, and forgets the last
  // committed one.
  Result SendToken();
  bool Succeeded(const PGresult* result) const;
  // True when `result` failed as a serialization failure or a deadlock.
  bool MustStartOver(const PGresult* result) const;
  bool Broken() const;
  // Connects again as at first, with the statements prepared; false, with
  // the reason, when the server cannot be reached.
  bool Reconnect();
  // Begins the transaction `kind`, with the token of a write.
  bool BeginOnce(Transaction kind);
  // Begins the open transaction again after it was lost: a read as it was,
  // a write with its changes replayed.
  bool Resume();
  // Begins the write transaction again: committed when its token shows
  // that the transaction lost was committed after all; replayed when its
  // changes did the same again.
  Restart StartOver();
  // One try of it: again when the server ended the replay too.
  Restart StartOverOnce();
  void End();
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
  Transaction transaction_ = Transaction::kNone;
  std::vector<Replayed> replayed_;
  // The open write transaction's token, and the last one committed.
  std::string token_;
  std::string committed_token_;
};

#endif  // REGISTER_POSTGRES_CONNECTION_H_
