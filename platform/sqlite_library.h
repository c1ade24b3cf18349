// Implemented per platform: platform/{posix,windows}/sqlite_library.cc;
// FillApi is portable: platform/sqlite_api.cc.
// The system's SQLite library, loaded the first time a register file is
// opened rather than when the program starts, so that a run without one
// never pays for loading it. Only the parts the register uses are declared,
// with the C interface's own types and values, which every build of the
// library shares: the program needs no SQLite header to build.
#ifndef PLATFORM_SQLITE_LIBRARY_H_
#define PLATFORM_SQLITE_LIBRARY_H_

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace sqlite {

inline constexpr int kOk = 0;
inline constexpr int kBusy = 5;
inline constexpr int kRow = 100;
inline constexpr int kDone = 101;
inline constexpr int kOpenReadWrite = 0x00000002;
inline constexpr int kOpenCreate = 0x00000004;
inline constexpr int kOpenNoMutex = 0x00008000;
inline constexpr int kTypeNull = 5;
/// The oldest library the register's schema and statements work with.
inline constexpr int kOldestVersion = 3023000;

/// The library's functions that the register calls.
struct Api {
  int (*libversion_number)();
  int (*open_v2)(const char* name, sqlite3** db, int flags, const char* vfs);
  int (*close)(sqlite3* db);
  int (*extended_result_codes)(sqlite3* db, int on);
  int (*busy_timeout)(sqlite3* db, int milliseconds);
  const char* (*errmsg)(sqlite3* db);
  int (*db_readonly)(sqlite3* db, const char* schema);
  int (*get_autocommit)(sqlite3* db);
  int (*changes)(sqlite3* db);
  int (*exec)(sqlite3* db, const char* sql, void* callback, void* argument,
              char** error);
  int (*prepare_v2)(sqlite3* db, const char* sql, int bytes,
                    sqlite3_stmt** statement, const char** tail);
  int (*step)(sqlite3_stmt* statement);
  int (*reset)(sqlite3_stmt* statement);
  int (*finalize)(sqlite3_stmt* statement);
  int (*bind_int64)(sqlite3_stmt* statement, int index, std::int64_t value);
  int (*bind_double)(sqlite3_stmt* statement, int index, double value);
  /// Bound with no destructor (SQLITE_STATIC): the bytes outlive the step.
  int (*bind_blob)(sqlite3_stmt* statement, int index, const void* bytes,
                   int size, void (*destructor)(void*));
  int (*column_type)(sqlite3_stmt* statement, int column);
  std::int64_t (*column_int64)(sqlite3_stmt* statement, int column);
  double (*column_double)(sqlite3_stmt* statement, int column);
  const void* (*column_blob)(sqlite3_stmt* statement, int column);
  int (*column_bytes)(sqlite3_stmt* statement, int column);
  const unsigned char* (*column_text)(sqlite3_stmt* statement, int column);
};

/// Looks up a function of the loaded `library` by name; null where it has
/// none.
using FindFunction = void* (*)(void* library, const char* name);
/// Fills `api` from `library` through `find` (portable, beside this header
/// in sqlite_api.cc); false when one of the functions is missing.
bool FillApi(void* library, FindFunction find, Api& api);

/// The library, loaded on the first call and kept to the end of the run;
/// null when this system has none, or it lacks one of the functions.
const Api* Load();
/// The library's name as this platform loads it, for messages.
const char* LibraryName();

}  // namespace sqlite

#endif  // PLATFORM_SQLITE_LIBRARY_H_
