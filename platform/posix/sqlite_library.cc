#include "platform/sqlite_library.h"

#include <dlfcn.h>
#include <sqlite3.h>

// The values are the C interface's; the header of the library the package
// depends on confirms them.
static_assert(sqlite::kOk == SQLITE_OK);
static_assert(sqlite::kBusy == SQLITE_BUSY);
static_assert(sqlite::kRow == SQLITE_ROW);
static_assert(sqlite::kDone == SQLITE_DONE);
static_assert(sqlite::kOpenReadWrite == SQLITE_OPEN_READWRITE);
static_assert(sqlite::kOpenCreate == SQLITE_OPEN_CREATE);
static_assert(sqlite::kOpenNoMutex == SQLITE_OPEN_NOMUTEX);
static_assert(sqlite::kTypeNull == SQLITE_NULL);

namespace sqlite {
namespace {

// The library's name is its ABI's: the one the package depends on.
constexpr char kLibrary[] = "libsqlite3.so.0";

template <typename Pointer>
bool Find(void* library, const char* name, Pointer& pointer) {
  pointer = reinterpret_cast<Pointer>(dlsym(library, name));
  return pointer != nullptr;
}

Api* LoadApi() {
  // Never closed: the register is open to the end of the run.
  void* const library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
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

const char* LibraryName() { return kLibrary; }

}  // namespace sqlite
