#include "platform/sqlite_library.h"

#include <windows.h>

namespace sqlite {
namespace {

// Windows 10 and 11 carry SQLite as a system DLL. It is taken from System32
// only, so a DLL of that name planted beside the program or in the current
// folder is never loaded in its place.
constexpr wchar_t kLibrary[] = L"winsqlite3.dll";

template <typename Pointer>
bool Find(HMODULE library, const char* name, Pointer& pointer) {
  pointer = reinterpret_cast<Pointer>(
      reinterpret_cast<void*>(GetProcAddress(library, name)));
  return pointer != nullptr;
}

Api* LoadApi() {
  // Never freed: the register is open to the end of the run.
  const HMODULE library =
      LoadLibraryExW(kLibrary, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) return nullptr;
  static Api api;
  const bool found =
      Find(library, "sqlite3_libversion_number", api.libversion_number) &&
      Find(library, "sqlite3_open_v2", api.open_v2) &&
      Find(library, "sqlite3_close", api.close) &&
      Find(library, "sqlite3_extended_result_codes",
           api.extended_result_codes) &&
      Find(library, "sqlite3_busy_timeout", api.busy_timeout) &&
      Find(library, "sqlite3_errmsg", api.errmsg) &&
      Find(library, "sqlite3_db_readonly", api.db_readonly) &&
      Find(library, "sqlite3_get_autocommit", api.get_autocommit) &&
      Find(library, "sqlite3_changes", api.changes) &&
      Find(library, "sqlite3_exec", api.exec) &&
      Find(library, "sqlite3_prepare_v2", api.prepare_v2) &&
      Find(library, "sqlite3_step", api.step) &&
      Find(library, "sqlite3_reset", api.reset) &&
      Find(library, "sqlite3_finalize", api.finalize) &&
      Find(library, "sqlite3_bind_int64", api.bind_int64) &&
      Find(library, "sqlite3_bind_double", api.bind_double) &&
      Find(library, "sqlite3_bind_blob", api.bind_blob) &&
      Find(library, "sqlite3_column_type", api.column_type) &&
      Find(library, "sqlite3_column_int64", api.column_int64) &&
      Find(library, "sqlite3_column_double", api.column_double) &&
      Find(library, "sqlite3_column_blob", api.column_blob) &&
      Find(library, "sqlite3_column_bytes", api.column_bytes) &&
      Find(library, "sqlite3_column_text", api.column_text);
  return found ? &api : nullptr;
}

}  // namespace

const Api* Load() {
  static const Api* const loaded = LoadApi();
  return loaded;
}

const char* LibraryName() { return "winsqlite3.dll"; }

}  // namespace sqlite
