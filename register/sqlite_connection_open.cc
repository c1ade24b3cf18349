// Opening a register file: the library, the file's header, the file itself,
// its check and the connection's settings, in that order, so that nothing
// is written to a file until it is known to be a sound register of this
// program's schema. A new register is made whole beside its name first.
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "platform/messages.h"
#include "platform/register_files.h"
#include "platform/sqlite_library.h"
#include "platform/system_errors.h"
#include "register/sql_schema.h"
#include "register/sqlite_connection.h"

namespace {

// A clerk waits this long for another clerk's change to be written.
constexpr int kBusyTimeoutMilliseconds = 5000;
// The database header (sqlite.org/fileformat.html): its first 100 bytes.
constexpr std::size_t kHeaderSize = 100;
constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
constexpr std::size_t kUserVersionAt = 60;
constexpr std::size_t kApplicationIdAt = 68;
// What a file being made as a register is named until it is whole.
constexpr char kMakingSuffix[] = "-creating";

std::uint32_t BigEndian(const char* bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes[i]);
  }
  return value;
}

// Closes a connection unless it is handed on.
struct Connection {
  explicit Connection(const sqlite::Api& api) : api(api) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    if (db != nullptr) api.close(db);
  }
  sqlite3* Release() {
    sqlite3* const released = db;
    db = nullptr;
    return released;
  }

  const sqlite::Api& api;
  sqlite3* db = nullptr;
};

// The first row's first column of `sql` as text, or nothing when it gave
// none.
bool QueryText(const sqlite::Api& api, sqlite3* db, const char* sql,
               std::string& text) {
  sqlite3_stmt* statement = nullptr;
  if (api.prepare_v2(db, sql, -1, &statement, nullptr) != sqlite::kOk) {
    return false;
  }
  const bool row = api.step(statement) == sqlite::kRow;
  if (row) {
    const unsigned char* const got = api.column_text(statement, 0);
    text = got == nullptr ? "" : reinterpret_cast<const char*>(got);
  }
  api.finalize(statement);
  return row;
}

// Makes the register under a name of its own, whole, and only then gives
// it `name`, so that a run killed meanwhile leaves no file under `name`:
// at most the one being made, which the next --create makes anew. Another
// run that made `name` first wins, and its register is opened.
bool Create(const sqlite::Api& api, const std::string& name,
            std::string& refusal) {
  const std::string making = name + kMakingSuffix;
  for (const char* leftover : {"-journal", "-wal", "-shm"}) {
    register_files::Remove(making + leftover);
  }
  const int error = register_files::CreatePrivate(making);
  if (error != 0) {
    refusal = SystemErrorText(error);
    return false;
  }
  bool made = false;
  {
    Connection connection(api);
    if (api.open_v2(making.c_str(), &connection.db, sqlite::kOpenReadWrite,
                    nullptr) == sqlite::kOk &&
        api.exec(connection.db, sql_schema::kSqliteCreate, nullptr, nullptr,
                 nullptr) == sqlite::kOk) {
      std::string mode;
      made = QueryText(api, connection.db, "PRAGMA journal_mode = WAL", mode) &&
             mode == "wal";
    }
    if (!made) {
      refusal = connection.db != nullptr ? api.errmsg(connection.db)
                                         : SystemErrorText(ENOMEM);
    }
  }
  if (made) {
    const int published = register_files::Publish(making, name);
    if (published == 0 || published == EEXIST) {
      register_files::Remove(making);
      return true;
    }
    refusal = SystemErrorText(published);
  }
  register_files::Remove(making);
  return false;
}

// The header is read as plain bytes, before SQLite opens the file: setting
// the journal mode writes to it, and opening a database in WAL mode makes
// files beside it, neither of which may happen to a file that is not a
// register of this schema.
bool CheckHeader(const std::string& name, bool create, const sqlite::Api& api,
                 std::string& refusal) {
  char header[kHeaderSize];
  int error = 0;
  std::optional<std::size_t> got =
      register_files::ReadStart(name, header, sizeof header, error);
  if (!got && error == ENOENT && create) {
    if (!Create(api, name, refusal)) return false;
    got = register_files::ReadStart(name, header, sizeof header, error);
  }
  if (!got) {
    refusal = error == ENOENT
                  ? MessageWith(Message::kCreateHint, {SystemErrorText(error)})
                  : SystemErrorText(error);
    return false;
  }
  if (*got < kHeaderSize || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    refusal = Text(Message::kNotSqlite);
    return false;
  }
  if (BigEndian(header + kApplicationIdAt) !=
      SqliteConnection::kApplicationId) {
    refusal = Text(Message::kOtherSqlite);
    return false;
  }
  const std::uint32_t version = BigEndian(header + kUserVersionAt);
  if (version > SqliteConnection::kSchemaVersion) {
    refusal = MessageWith(Message::kNewerRegister, {std::to_string(version)});
    return false;
  }
  if (version < SqliteConnection::kSchemaVersion) {
    refusal = Text(Message::kNoRegisterVersion);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::Open(
    const std::string& name, bool create, std::string& refusal) {
  const sqlite::Api* const api = sqlite::Load();
  if (api == nullptr) {
    refusal = MessageWith(Message::kCannotLoad, {sqlite::LibraryName()});
    return nullptr;
  }
  const int version = api->libversion_number();
  if (version < sqlite::kOldestVersion) {
    refusal = MessageWith(
        Message::kSqliteTooOld,
        {sqlite::LibraryName(), std::to_string(version / 1000000) + "." +
                                    std::to_string(version / 1000 % 1000)});
    return nullptr;
  }
  if (!CheckHeader(name, create, *api, refusal)) return nullptr;

  // One thread uses the connection: it needs none of the library's locks.
  Connection connection(*api);
  if (api->open_v2(name.c_str(), &connection.db,
                   sqlite::kOpenReadWrite | sqlite::kOpenNoMutex,
                   nullptr) != sqlite::kOk) {
    refusal = connection.db != nullptr ? api->errmsg(connection.db)
                                       : SystemErrorText(ENOMEM);
    return nullptr;
  }
  sqlite3* const db = connection.db;
  api->extended_result_codes(db, 1);
  api->busy_timeout(db, kBusyTimeoutMilliseconds);
  // SQLite opens a file it may not write for reading alone.
  if (api->db_readonly(db, "main") != 0) {
    refusal = SystemErrorText(EACCES);
    return nullptr;
  }
  std::string answer;
  if (!QueryText(*api, db, "PRAGMA quick_check", answer)) {
    refusal = api->errmsg(db);
    return nullptr;
  }
  if (answer != "ok") {
    refusal = MessageWith(Message::kDamaged, {answer});
    return nullptr;
  }
  // WAL lets a clerk read while another writes; FULL syncs each commit, so
  // a change confirmed on the screen survives a power cut. 16 MB of pages
  // (SQLite's default is 2) hold a register of some 200,000 employees, whose
  // searches then read no page from the system twice.
  if (!QueryText(*api, db, "PRAGMA journal_mode = WAL", answer) ||
      answer != "wal" ||
      api->exec(db, "PRAGMA synchronous = FULL; PRAGMA cache_size = -16384",
                nullptr, nullptr, nullptr) != sqlite::kOk) {
    refusal = api->errmsg(db);
    return nullptr;
  }
  // The constructor is the store's own, so make_unique cannot call it.
  std::unique_ptr<SqliteConnection> store(
      new SqliteConnection(*api, connection.Release(), name));
  if (!store->PrepareAll()) {
    refusal = MessageWith(Message::kNotRegisterBecause, {api->errmsg(db)});
    return nullptr;
  }
  return store;
}
