/*
 * Resolves SQLite's C functions by name into a table of typed pointers. FillApi hands each name
 * and its field to Find, which stores the address directly in the table. The library is reached
 * only through the caller's lookup function.
 */
#include "platform/sqlite_library.h"

namespace sqlite {
namespace {

// Pointer is deduced from the field passed in, so the signature declared in Api is the only one
// applied; the lookup itself checks no types.
template <typename Pointer>
bool Find(void* library, FindFunction find, const char* name,
          Pointer& pointer) {
  pointer = reinterpret_cast<Pointer>(find(library, name));
  return pointer != nullptr;
}

}  // namespace

bool FillApi(void* library, FindFunction find, Api& api) {
  // The chain stops at the first missing name: without sqlite3_close, the two fields before it are
  // set, close is null and the later ones keep their old values. A field added to Api needs its
  // own term here.
  return Find(library, find, "sqlite3_libversion_number",
              api.libversion_number) &&
         Find(library, find, "sqlite3_open_v2", api.open_v2) &&
         Find(library, find, "sqlite3_close", api.close) &&
         Find(library, find, "sqlite3_extended_result_codes",
              api.extended_result_codes) &&
         Find(library, find, "sqlite3_busy_timeout", api.busy_timeout) &&
         Find(library, find, "sqlite3_errmsg", api.errmsg) &&
         Find(library, find, "sqlite3_db_readonly", api.db_readonly) &&
         Find(library, find, "sqlite3_get_autocommit", api.get_autocommit) &&
         Find(library, find, "sqlite3_changes", api.changes) &&
         Find(library, find, "sqlite3_exec", api.exec) &&
         Find(library, find, "sqlite3_prepare_v2", api.prepare_v2) &&
         Find(library, find, "sqlite3_step", api.step) &&
         Find(library, find, "sqlite3_reset", api.reset) &&
         Find(library, find, "sqlite3_finalize", api.finalize) &&
         Find(library, find, "sqlite3_bind_int64", api.bind_int64) &&
         Find(library, find, "sqlite3_bind_double", api.bind_double) &&
         Find(library, find, "sqlite3_bind_blob", api.bind_blob) &&
         Find(library, find, "sqlite3_column_type", api.column_type) &&
         Find(library, find, "sqlite3_column_int64", api.column_int64) &&
         Find(library, find, "sqlite3_column_double", api.column_double) &&
         Find(library, find, "sqlite3_column_blob", api.column_blob) &&
         Find(library, find, "sqlite3_column_bytes", api.column_bytes) &&
         Find(library, find, "sqlite3_column_text", api.column_text);
}

}  // namespace sqlite
