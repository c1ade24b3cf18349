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

#define EMPLOYEE_SQLITE_FIND(library, api, name) \
  Find(library, "sqlite3_" #name, api.name)

Api* LoadApi() {
  // Never closed: the register is open to the end of the run.
  void* const library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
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

const char* LibraryName() { return kLibrary; }

}  // namespace sqlite
