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

#define EMPLOYEE_SQLITE_FIND(library, api, name) \
  Find(library, "sqlite3_" #name, api.name)

Api* LoadApi() {
  // Never freed: the register is open to the end of the run.
  const HMODULE library =
      LoadLibraryExW(kLibrary, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) return nullptr;
  static Api api;
  const bool found =
      EMPLOYEE_SQLITE_FIND(library, api, libversion_number) &&
      EMPLOYEE_SQLITE_FIND(library, api, open_v2) &&
      EMPLOYEE_SQLITE_FIND(library, api, close) &&
      EMPLOYEE_SQLITE_FIND(library, api, extended_result_codes) &&
      EMPLOYEE_SQLITE_FIND(library, api, busy_timeout) &&
      EMPLOYEE_SQLITE_FIND(library, api, errmsg) &&
      EMPLOYEE_SQLITE_FIND(library, api, db_readonly) &&
      EMPLOYEE_SQLITE_FIND(library, api, get_autocommit) &&
      EMPLOYEE_SQLITE_FIND(library, api, changes) &&
      EMPLOYEE_SQLITE_FIND(library, api, exec) &&
      EMPLOYEE_SQLITE_FIND(library, api, prepare_v2) &&
      EMPLOYEE_SQLITE_FIND(library, api, step) &&
      EMPLOYEE_SQLITE_FIND(library, api, reset) &&
      EMPLOYEE_SQLITE_FIND(library, api, finalize) &&
      EMPLOYEE_SQLITE_FIND(library, api, bind_int64) &&
      EMPLOYEE_SQLITE_FIND(library, api, bind_double) &&
      EMPLOYEE_SQLITE_FIND(library, api, bind_blob) &&
      EMPLOYEE_SQLITE_FIND(library, api, column_type) &&
      EMPLOYEE_SQLITE_FIND(library, api, column_int64) &&
      EMPLOYEE_SQLITE_FIND(library, api, column_double) &&
      EMPLOYEE_SQLITE_FIND(library, api, column_blob) &&
      EMPLOYEE_SQLITE_FIND(library, api, column_bytes) &&
      EMPLOYEE_SQLITE_FIND(library, api, column_text);
  return found ? &api : nullptr;
}

#undef EMPLOYEE_SQLITE_FIND

}  // namespace

const Api* Load() {
  static const Api* const loaded = LoadApi();
  return loaded;
}

const char* LibraryName() { return "winsqlite3.dll"; }

}  // namespace sqlite
