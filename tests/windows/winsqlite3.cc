// A stand-in for Windows's own winsqlite3.dll, which wine lacks, for the
// Windows build's tests only: a Winelib DLL whose every export calls
// Debian's libsqlite3. Built with wineg++ and put into the test prefix's
// system32, it is loaded by the program's own loading code.
//
// Each wrapper is CDECL, the Windows x64 convention, so that the compiler
// turns each call from Windows code into the host's convention. The program
// passes no function pointers (no callbacks, no destructors: BLOBs are bound
// SQLITE_STATIC), so none needs wrapping. File names come as Windows UTF-8
// and go to the host library as Unix names.
#include <sqlite3.h>
#include <windows.h>

#include <string>

namespace {

// The Unix name of a Windows UTF-8 file name; SQLite's special names pass
// as they are.
std::string UnixName(const char* name) {
  if (name == nullptr || name[0] == '\0' || std::string(name) == ":memory:") {
    return name == nullptr ? "" : name;
  }
  const int units = MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, name, -1, wide.data(), units);
  char* const unix_name =
      wine_get_unix_file_name(reinterpret_cast<const WCHAR*>(wide.c_str()));
  if (unix_name == nullptr) return name;
  std::string converted(unix_name);
  HeapFree(GetProcessHeap(), 0, unix_name);
  return converted;
}

}  // namespace

extern "C" {

int CDECL wrap_libversion_number() { return sqlite3_libversion_number(); }

int CDECL wrap_open_v2(const char* name, sqlite3** db, int flags,
                       const char* vfs) {
  return sqlite3_open_v2(UnixName(name).c_str(), db, flags, vfs);
}

int CDECL wrap_close(sqlite3* db) { return sqlite3_close(db); }

int CDECL wrap_extended_result_codes(sqlite3* db, int on) {
  return sqlite3_extended_result_codes(db, on);
}

int CDECL wrap_busy_timeout(sqlite3* db, int milliseconds) {
  return sqlite3_busy_timeout(db, milliseconds);
}

const char* CDECL wrap_errmsg(sqlite3* db) { return sqlite3_errmsg(db); }

int CDECL wrap_db_readonly(sqlite3* db, const char* schema) {
  return sqlite3_db_readonly(db, schema);
}

int CDECL wrap_get_autocommit(sqlite3* db) {
  return sqlite3_get_autocommit(db);
}

int CDECL wrap_changes(sqlite3* db) { return sqlite3_changes(db); }

// Only ever called without a callback.
int CDECL wrap_exec(sqlite3* db, const char* sql, void* callback,
                    void* argument, char** error) {
  if (callback != nullptr) return SQLITE_MISUSE;
  return sqlite3_exec(db, sql, nullptr, argument, error);
}

int CDECL wrap_prepare_v2(sqlite3* db, const char* sql, int bytes,
                          sqlite3_stmt** statement, const char** tail) {
  return sqlite3_prepare_v2(db, sql, bytes, statement, tail);
}

int CDECL wrap_step(sqlite3_stmt* statement) { return sqlite3_step(statement); }

int CDECL wrap_reset(sqlite3_stmt* statement) {
  return sqlite3_reset(statement);
}

int CDECL wrap_finalize(sqlite3_stmt* statement) {
  return sqlite3_finalize(statement);
}

int CDECL wrap_bind_int64(sqlite3_stmt* statement, int index,
                          sqlite3_int64 value) {
  return sqlite3_bind_int64(statement, index, value);
}

int CDECL wrap_bind_double(sqlite3_stmt* statement, int index, double value) {
  return sqlite3_bind_double(statement, index, value);
}

// Only SQLITE_STATIC (null) and SQLITE_TRANSIENT (-1) come from Windows
// code here; both are values, not functions, and pass through.
int CDECL wrap_bind_blob(sqlite3_stmt* statement, int index, const void* bytes,
                         int size, void (*destructor)(void*)) {
  if (destructor != SQLITE_STATIC && destructor != SQLITE_TRANSIENT) {
    return SQLITE_MISUSE;
  }
  return sqlite3_bind_blob(statement, index, bytes, size, destructor);
}

int CDECL wrap_column_type(sqlite3_stmt* statement, int column) {
  return sqlite3_column_type(statement, column);
}

sqlite3_int64 CDECL wrap_column_int64(sqlite3_stmt* statement, int column) {
  return sqlite3_column_int64(statement, column);
}

double CDECL wrap_column_double(sqlite3_stmt* statement, int column) {
  return sqlite3_column_double(statement, column);
}

const void* CDECL wrap_column_blob(sqlite3_stmt* statement, int column) {
  return sqlite3_column_blob(statement, column);
}

int CDECL wrap_column_bytes(sqlite3_stmt* statement, int column) {
  return sqlite3_column_bytes(statement, column);
}

const unsigned char* CDECL wrap_column_text(sqlite3_stmt* statement,
                                            int column) {
  return sqlite3_column_text(statement, column);
}

}  // extern "C"
