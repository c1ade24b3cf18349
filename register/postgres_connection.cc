/*
 * Talks to a PostgreSQL server through libpq and carries a register's transactions over lost
 * connections, serialization failures and deadlocks. Open checks the connection string and the
 * register's version and prepares the statements; Begin, Run and Commit then work on that one
 * connection. In a write transaction Run records each successful change in `replayed_`, so that
 * StartOver can repeat them in a new transaction. A token written at the start of each write
 * transaction tells, after a COMMIT that got no answer, whether it took effect. Failures leave
 * their text in `reason_`.
 */
#include "register/postgres_connection.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "platform/messages.h"
#include "platform/system_errors.h"
#include "register/sql_schema.h"

namespace {

// How many times a transaction the server ended as a serialization failure
// or a deadlock is tried in all.
constexpr int kTries = 4;
// Seconds to wait for the server to answer a connection, unless the
// connection string or PGCONNECT_TIMEOUT says otherwise.
constexpr char kConnectTimeout[] = "5";
constexpr const char* kBeginWrite = sql_schema::kPostgresBeginWrite;
// A listing's rates and rows are those of one moment.
constexpr char kBeginRead[] = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
constexpr int kDiagnosticMessagePrimary = 'M';
constexpr char kWriteToken[] = "write_token";
constexpr char kInsertAgain[] = "insert_again";
constexpr char kForgetToken[] = "forget_token";
// The bytes of a token: enough that no two transactions ever share one.
constexpr int kTokenSize = 16;
// libpq's PQTRANS_INERROR: a statement has failed, and the server refuses further ones until the
// transaction ends.
constexpr int kTransactionInError = 3;

// The server's and libpq's messages end in a line break and may have
// several lines: one line, as every other message of the program.
std::string OneLine(std::string_view text) {
  // A run of breaks and tabs becomes one space, and none is kept at either end: "a\n\tb\n" gives
  // "a b".
  std::string line;
  for (const char c : text) {
    if (c == '\n' || c == '\t') {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += c;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The name each statement is prepared under on the connection.
std::string StatementName(SqlStatement statement) {
  return "s" + std::to_string(static_cast<int>(statement));
}

// PostgreSQL numbers its parameters $1, $2, ...
std::string PostgresSpelling(const char* sql) {
  // Turns ?3 into $3. Every question mark is replaced, so a statement must not hold one for
  // another purpose, not even inside a literal.
  std::string spelled(sql);
  for (char& c : spelled) {
    if (c == '?') c = '$';
  }
  return spelled;
}

// Binary results come with the most significant byte first: 00 00 01 02 gives 258. The 4 bytes FF
// FF FF FE give -2; without the narrowing they would read as 4294967294.
std::int64_t BigEndian(const char* bytes, int size) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes[i]);
  }
  // A 4-byte integer's sign is its own.
  if (size == 4) return static_cast<std::int32_t>(value);
  return static_cast<std::int64_t>(value);
}

// Each draw gives four bytes, so a token takes four draws. A byte may be zero, which is why tokens
// are sent as binary values with a length.
std::string NewToken() {
  static std::random_device random;
  std::string token;
  while (token.size() < kTokenSize) {
    const unsigned int bits = random();
    for (int i = 0; i < 4 && token.size() < kTokenSize; ++i) {
      token += static_cast<char>(bits >> (8 * i) & 0xFF);
    }
  }
  return token;
}

// Ignores the server's notices ("relation already exists, skipping"):
// libpq would write them on standard error, among the program's lines.
void IgnoreNotice(void* /*argument*/, const char* /*message*/) {}

// Frees a parsed connection string.
struct ConninfoFreer {
  const pq::Api* api;
  void operator()(pq::ConninfoOption* options) const {
    api->conninfo_free(options);
  }
};

}  // namespace

std::unique_ptr<PostgresConnection> PostgresConnection::Open(
    const std::string& conninfo, bool create, std::string& refusal) {
  const pq::Api* const api = pq::Load();
  if (api == nullptr) {
    refusal = pq::LoadFailure();
    return nullptr;
  }
  // libpq's complaint may quote a piece of the string, which could be part
  // of a password: it is not repeated.
  char* error = nullptr;
  const std::unique_ptr<pq::ConninfoOption, ConninfoFreer> options(
      api->conninfo_parse(conninfo.c_str(), &error), ConninfoFreer{api});
  if (error != nullptr) api->freemem(error);
  if (!options) {
    refusal = Text(Message::kNotConninfo);
    return nullptr;
  }
  bool timed = std::getenv("PGCONNECT_TIMEOUT") != nullptr;
  for (const pq::ConninfoOption* option = options.get();
       option->keyword != nullptr; ++option) {
    // libpq lists the options it knows whether they are set or not. An unset or empty one counts
    // as not given, so an empty password is not refused.
    if (option->val == nullptr || option->val[0] == '\0') continue;
    if (std::strcmp(option->keyword, "password") == 0) {
      refusal = Text(Message::kPasswordInServer);
      return nullptr;
    }
    if (std::strcmp(option->keyword, "connect_timeout") == 0) timed = true;
  }
  // The last argument, 1, lets libpq take the string given as dbname apart. Keywords after it
  // override the string's own, so connect_timeout is added only when neither the string nor the
  // environment sets one; otherwise the null in its place ends the list early.
  const char* keywords[] = {"dbname", "fallback_application_name",
                            timed ? nullptr : "connect_timeout", nullptr};
  const char* values[] = {conninfo.c_str(), "employee-manager",
                          timed ? nullptr : kConnectTimeout, nullptr};
  PGconn* const connection = api->connectdb_params(keywords, values, 1);
  // Null means that libpq had no memory for the connection object. Other failures give a
  // connection with a bad status, tested below.
  if (connection == nullptr) {
    refusal = SystemErrorText(ENOMEM);
    return nullptr;
  }
  // The constructor is the connection's own, so make_unique cannot call it.
  std::unique_ptr<PostgresConnection> opened(
      new PostgresConnection(*api, connection));
  if (api->status(connection) != pq::kConnectionOk) {
    refusal = OneLine(api->error_message(connection));
    return nullptr;
  }
  api->set_notice_processor(connection, IgnoreNotice, nullptr);
  // Creation comes before the version query, so a new register passes the same checks as an
  // existing one.
  if (create && !opened->Execute(sql_schema::kPostgresCreate)) {
    refusal = opened->reason_;
    return nullptr;
  }
  // exec answers in text form, so atoi can read the version below; Send asks for binary results
  // instead.
  const Result version(api->exec(connection, sql_schema::kPostgresVersionQuery),
                       Clearer{api});
  if (api->result_status(version.get()) != pq::kTuplesOk) {
    const char* const state =
        api->result_error_field(version.get(), pq::kDiagnosticSqlState);
    // 42P01: undefined_table. The search path passes over a schema the
    // user may not use, which is then no place to look, nor to create in.
    if (state != nullptr && std::strcmp(state, "42P01") == 0) {
      const Result schema(api->exec(connection, "SELECT current_schema()"),
                          Clearer{api});
      const bool usable = api->result_status(schema.get()) == pq::kTuplesOk &&
                          api->ntuples(schema.get()) == 1 &&
                          api->getisnull(schema.get(), 0, 0) == 0;
      refusal =
          Text(usable ? Message::kNoServerRegister : Message::kNoUsableSchema);
    } else {
      opened->Failed(version.get());
      refusal = opened->reason_;
    }
    return nullptr;
  }
  // No row, or more than one, counts as version 0. Lower versions are refused as well as higher
  // ones: nothing is upgraded here.
  const int found = api->ntuples(version.get()) == 1
                        ? std::atoi(api->getvalue(version.get(), 0, 0))
                        : 0;
  if (found > sql_schema::kPostgresVersion) {
    refusal = MessageWith(Message::kNewerRegister, {std::to_string(found)});
    return nullptr;
  }
  if (found != sql_schema::kPostgresVersion) {
    refusal = Text(Message::kNoRegisterVersion);
    return nullptr;
  }
  // Preparing makes the server check each statement against the actual tables, so a missing column
  // shows here and not at first use.
  if (!opened->PrepareAll()) {
    refusal = MessageWith(Message::kNotRegisterBecause, {opened->reason_});
    return nullptr;
  }
  return opened;
}

PostgresConnection::PostgresConnection(const pq::Api& api, PGconn* connection)
    : api_(api),
      connection_(connection, Finisher{&api}),
      db_(connection),
      result_(nullptr, Clearer{&api}) {}

// The last token is of no more use: its transaction is known committed.
PostgresConnection::~PostgresConnection() {
  // An empty token means that no write was committed through this object, as when Open refuses.
  // The body runs before the members are destroyed, so the connection is still there to send on.
  if (committed_token_.empty() || Broken()) return;
  Replayed forget{kForgetToken, {committed_token_}, {false}, {true}};
  Send(forget);
}

bool PostgresConnection::PrepareAll() {
  // Prepared statements belong to the server session, so a new session needs all of them again.
  // The parameter count of 0 leaves the types for the server to infer.
  const auto prepare = [this](const std::string& name, const std::string& sql) {
    const Result prepared(
        api_.prepare(db_, name.c_str(), sql.c_str(), 0, nullptr),
        Clearer{&api_});
    if (api_.result_status(prepared.get()) == pq::kCommandOk) return true;
    Failed(prepared.get());
    return false;
  };
  // kStatements is indexed by the enum's number, so both must keep the same order. The insert
  // alone takes a text of its own.
  for (int i = 0; i < kSqlStatementCount; ++i) {
    const auto statement = static_cast<SqlStatement>(i);
    if (!prepare(StatementName(statement),
                 statement == SqlStatement::kInsert
                     ? sql_schema::kPostgresInsert
                     : PostgresSpelling(sql_schema::kStatements[i]))) {
      return false;
    }
  }
  return prepare(kInsertAgain, sql_schema::kPostgresInsertAgain) &&
         prepare(kWriteToken, sql_schema::kPostgresWriteToken) &&
         prepare(kForgetToken, sql_schema::kPostgresForgetToken);
}

void PostgresConnection::Failed(const PGresult* result) {
  // The server's primary message comes first, then the result's whole message. The connection's
  // message is what is left when there is no result at all.
  const char* const primary =
      result == nullptr
          ? nullptr
          : api_.result_error_field(result, kDiagnosticMessagePrimary);
  if (primary != nullptr) {
    reason_ = OneLine(primary);
  } else if (result != nullptr && *api_.result_error_message(result) != 0) {
    reason_ = OneLine(api_.result_error_message(result));
  } else {
    reason_ = OneLine(api_.error_message(db_));
  }
}

bool PostgresConnection::Execute(const char* sql) {
  const Result result(api_.exec(db_, sql), Clearer{&api_});
  if (Succeeded(result.get())) return true;
  Failed(result.get());
  return false;
}

bool PostgresConnection::Succeeded(const PGresult* result) const {
  const int status = api_.result_status(result);
  return result != nullptr &&
         (status == pq::kCommandOk || status == pq::kTuplesOk);
}

bool PostgresConnection::MustStartOver(const PGresult* result) const {
  // A lost connection may leave no result or no SQLSTATE and gives false here; Run and Commit ask
  // Broken() about that case separately.
  if (result == nullptr) return false;
  const char* const state =
      api_.result_error_field(result, pq::kDiagnosticSqlState);
  // 40001: serialization_failure; 40P01: deadlock_detected.
  return state != nullptr &&
         (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
}

bool PostgresConnection::Broken() const {
  // This is the state libpq noted last. It asks the server nothing, so a lost connection shows
  // only after a call has failed.
  return api_.status(db_) != pq::kConnectionOk;
}

// The connection is made with what it was made with at first (its
// connect_timeout included), so a server that is not back in time is
// told, never waited for without end.
bool PostgresConnection::Reconnect() {
  api_.reset(db_);
  if (Broken()) {
    reason_ = OneLine(api_.error_message(db_));
    return false;
  }
  // The new session has neither the prepared statements nor the open transaction. Only the
  // statements are restored here; the callers begin the transaction again.
  return PrepareAll();
}

PostgresConnection::Result PostgresConnection::Send(const Replayed& run) {
  const int count = static_cast<int>(run.values.size());
  // The most any statement takes: a replayed insert's.
  const char* values[11];
  int lengths[11];
  int formats[11];
  for (int i = 0; i < count; ++i) {
    // A null pointer is what marks an SQL null. Empty bytes still have a pointer, with length 0,
    // and so stay an empty value.
    values[i] = run.nulls[i] ? nullptr : run.values[i].data();
    lengths[i] = static_cast<int>(run.values[i].size());
    formats[i] = run.binary[i] ? 1 : 0;
  }
  return Result(api_.exec_prepared(db_, run.name.c_str(), count, values,
                                   lengths, formats, 1),
                Clearer{&api_});
}

PostgresConnection::Result PostgresConnection::SendToken() {
  // The second value is the token of the last committed write transaction, or null while there is
  // none.
  Replayed token{kWriteToken,
                 {token_, committed_token_},
                 {false, committed_token_.empty()},
                 {true, true}};
  return Send(token);
}

bool PostgresConnection::BeginOnce(Transaction kind) {
  if (!Execute(kind == Transaction::kWrite ? kBeginWrite : kBeginRead)) {
    return false;
  }
  if (kind == Transaction::kRead) return true;
  const Result token = SendToken();
  if (Succeeded(token.get())) return true;
  Failed(token.get());
  return false;
}

bool PostgresConnection::Begin(bool write) {
  End();
  const Transaction kind = write ? Transaction::kWrite : Transaction::kRead;
  // One token serves every try of this transaction, replays included. With a fresh one, StartOver
  // would not clash with the token that a lost COMMIT had stored, and would do the changes twice.
  if (write) token_ = NewToken();
  for (int tries = 1; !BeginOnce(kind); ++tries) {
    // Only a lost connection is worth another try, up to four in all; other errors end at once.
    // `transaction_` is set only after success.
    if (tries == kTries || !Broken() || !Reconnect()) return false;
  }
  transaction_ = kind;
  return true;
}

bool PostgresConnection::Resume() {
  switch (transaction_) {
    case Transaction::kNone:
      return true;
    case Transaction::kRead:
      // After a server error the old transaction must be closed before BEGIN; after a reconnect
      // the state is idle and there is nothing to close. A read has no changes to replay.
      if (api_.transaction_status(db_) != pq::kTransactionIdle) {
        Execute("ROLLBACK");
      }
      return Execute(kBeginRead);
    case Transaction::kWrite:
      break;
  }
  // Anything but a full replay stops Run from sending its statement again.
  return StartOver() == Restart::kReplayed;
}

// The token is written first: while the transaction that was lost is still
// undecided on the server, the token's key waits for it, and then either
// clashes with the token it committed or is the new transaction's own.
PostgresConnection::Restart PostgresConnection::StartOver() {
  for (int tries = 1;; ++tries) {
    // Each try begins anew and replays from the first change. kAgain never leaves this method:
    // after the fourth try it becomes kFailed.
    const Restart restart = StartOverOnce();
    if (restart != Restart::kAgain) return restart;
    if (tries == kTries) return Restart::kFailed;
  }
}

PostgresConnection::Restart PostgresConnection::StartOverOnce() {
  if (api_.transaction_status(db_) != pq::kTransactionIdle) {
    Execute("ROLLBACK");
  }
  if (!Execute(kBeginWrite)) return Restart::kFailed;
  const Result token = SendToken();
  if (!Succeeded(token.get())) {
    const char* const state =
        api_.result_error_field(token.get(), pq::kDiagnosticSqlState);
    // 23505: unique_violation.
    if (state != nullptr && std::strcmp(state, "23505") == 0) {
      // The token is already stored, so the earlier transaction committed, its changes with it.
      // Replaying them would do them twice.
      Execute("ROLLBACK");
      return Restart::kCommitted;
    }
    Failed(token.get());
    return Restart::kFailed;
  }
  for (const Replayed& run : replayed_) {
    const Result again = Send(run);
    // A replayed statement must finish without a result set. This is why Run records an insert
    // under kInsertAgain and not under the name that answers with a row.
    if (api_.result_status(again.get()) != pq::kCommandOk) {
      Failed(again.get());
      return MustStartOver(again.get()) ? Restart::kAgain : Restart::kFailed;
    }
    // If a change touched 1 row at first and 0 now, the data is no longer what it was, and
    // committing would keep something other than what Run reported.
    if (std::atoll(api_.cmd_tuples(again.get())) != run.changes) {
      reason_ = Text(Message::kReplayDiffered);
      return Restart::kFailed;
    }
  }
  return Restart::kReplayed;
}

void PostgresConnection::End() {
  // Forgets the transaction on this side only; the server is told nothing.
  transaction_ = Transaction::kNone;
  replayed_.clear();
}

bool PostgresConnection::Commit() {
  const Transaction committed = transaction_;
  // A transaction that failed ends at COMMIT as one taken back.
  if (api_.transaction_status(db_) == kTransactionInError) {
    // The server answers such a COMMIT by rolling back, yet libpq reports kCommandOk, so the loop
    // below would take it for a commit.
    reason_ = Text(Message::kTransactionFailed);
    Rollback();
    return false;
  }
  for (int tries = 1;; ++tries) {
    const Result result(api_.exec(db_, "COMMIT"), Clearer{&api_});
    if (api_.result_status(result.get()) == pq::kCommandOk) {
      // Kept for the next SendToken to pass along, or for the destructor to have forgotten.
      if (committed == Transaction::kWrite) committed_token_ = token_;
      End();
      return true;
    }
    Failed(result.get());
    const bool broken = Broken();
    // Only a write transaction gets another try, and only after a lost connection, a serialization
    // failure or a deadlock.
    if (committed != Transaction::kWrite || tries == kTries ||
        (!broken && !MustStartOver(result.get()))) {
      End();
      return false;
    }
    if (broken && !Reconnect()) {
      // The COMMIT may have reached the server before the connection broke. Without a new
      // connection the token cannot be tested, so the outcome stays unknown.
      reason_ = MessageWith(Message::kCommitInDoubt, {reason_});
      End();
      return false;
    }
    switch (StartOver()) {
      case Restart::kCommitted:
        // The COMMIT whose answer was lost had taken effect.
        committed_token_ = token_;
        End();
        return true;
      case Restart::kAgain:
      case Restart::kFailed:
        End();
        return false;
      case Restart::kReplayed:
        // The changes stand in a new, open transaction; the loop goes on to send COMMIT for it.
        break;
    }
  }
}

void PostgresConnection::Rollback() {
  End();
  if (api_.transaction_status(db_) != pq::kTransactionIdle) {
    // Execute overwrites `reason_` when the ROLLBACK fails too, as on a broken connection; the
    // caller needs the first failure's text.
    const std::string reason = reason_;
    Execute("ROLLBACK");
    reason_ = reason;
  }
}

SqlStep PostgresConnection::Run(SqlStatement statement,
                                const SqlValue* parameters, int count) {
  result_.reset();
  // The run owns copies of its values, because it may be replayed long after the caller's
  // parameters are gone.
  Replayed run{StatementName(statement), {}, {}, {}};
  for (int i = 0; i < count; ++i) {
    const SqlValue& value = parameters[i];
    char figure[32];
    // While `ptr` stays at the start, the text built from it is empty. For a null that is enough,
    // as its flag in `nulls` makes Send pass no value.
    std::to_chars_result written{figure, {}};
    switch (value.type) {
      case SqlValue::Type::kNull:
        break;
      case SqlValue::Type::kInteger:
        written = std::to_chars(figure, figure + sizeof figure, value.integer);
        break;
      case SqlValue::Type::kReal:
        // The shortest text that reads back as the same double.
        written = std::to_chars(figure, figure + sizeof figure, value.real);
        break;
      case SqlValue::Type::kBytes:
        break;
    }
    run.nulls.push_back(value.type == SqlValue::Type::kNull);
    run.binary.push_back(value.type == SqlValue::Type::kBytes);
    run.values.push_back(value.type == SqlValue::Type::kBytes
                             ? std::string(value.bytes)
                             : std::string(figure, written.ptr));
  }
  Result result = Send(run);
  // The first Send was try 1, so at most three follow. Resume rebuilds the transaction with its
  // earlier changes first; this statement is not in `replayed_` yet, so it is not done twice.
  for (int tries = 1; tries < kTries && !Succeeded(result.get()); ++tries) {
    const bool broken = Broken();
    if (!broken && !MustStartOver(result.get())) break;
    if (broken && !Reconnect()) return SqlStep::kFailed;
    if (!Resume()) return SqlStep::kFailed;
    result = Send(run);
  }
  const int status = api_.result_status(result.get());
  if (result != nullptr && status == pq::kTuplesOk &&
      statement == SqlStatement::kInsert) {
    result_ = std::move(result);
    row_ = 0;
    changes_ = 1;
    if (transaction_ == Transaction::kWrite) {
      run.name = kInsertAgain;
      // The first column of the insert's answer goes along as one more value, so a replay works
      // with the number the server gave the first time. It must be read before `result_` is reset.
      run.values.push_back(std::to_string(Integer(0)));
      run.nulls.push_back(false);
      run.binary.push_back(false);
      run.changes = changes_;
      replayed_.push_back(std::move(run));
    }
    result_.reset();
    return SqlStep::kDone;
  }
  if (result != nullptr && status == pq::kCommandOk) {
    // cmd_tuples is an empty text for a command that counts no rows, and atoll makes that 0.
    changes_ = std::atoll(api_.cmd_tuples(result.get()));
    run.changes = changes_;
    if (transaction_ == Transaction::kWrite) {
      replayed_.push_back(std::move(run));
    }
    return SqlStep::kDone;
  }
  if (result == nullptr || status != pq::kTuplesOk) {
    Failed(result.get());
    return SqlStep::kFailed;
  }
  result_ = std::move(result);
  rows_ = api_.ntuples(result_.get());
  row_ = 0;
  // All rows are already in `result_`, so Next only moves `row_`: with 2 rows it gives kRow once,
  // then kDone. A query leaves `changes_` as the last change set it.
  return rows_ > 0 ? SqlStep::kRow : SqlStep::kDone;
}

SqlStep PostgresConnection::Next() {
  return ++row_ < rows_ ? SqlStep::kRow : SqlStep::kDone;
}

void PostgresConnection::Reset() {
  result_.reset();
  rows_ = 0;
  row_ = 0;
}

std::int64_t PostgresConnection::Integer(int column) const {
  // A null column reads as 0, just like a stored 0.
  if (api_.getisnull(result_.get(), row_, column) != 0) return 0;
  return BigEndian(api_.getvalue(result_.get(), row_, column),
                   api_.getlength(result_.get(), row_, column));
}

double PostgresConnection::Real(int column) const {
  if (api_.getisnull(result_.get(), row_, column) != 0) return 0;
  // The column must be an 8-byte floating-point one: the bits 3FF8000000000000 give 1.5. memcpy
  // keeps the bit pattern, where a cast would convert the integer's value.
  const std::uint64_t bits = static_cast<std::uint64_t>(
      BigEndian(api_.getvalue(result_.get(), row_, column), 8));
  double real = 0;
  std::memcpy(&real, &bits, sizeof real);
  return real;
}

std::string PostgresConnection::Bytes(int column) const {
  // The explicit length keeps zero bytes inside the value. A null column has length 0 and gives an
  // empty string.
  return std::string(
      api_.getvalue(result_.get(), row_, column),
      static_cast<std::size_t>(api_.getlength(result_.get(), row_, column)));
}

std::int64_t PostgresConnection::Changes() const { return changes_; }

std::string PostgresConnection::Reason() const { return reason_; }
