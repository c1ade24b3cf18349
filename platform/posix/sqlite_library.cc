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

void* FindSymbol(void* library, const char* name) {
  return dlsym(library, name);
}

Api* LoadApi() {
  // Never closed: the register is open to the end of the run.
  void* const library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static Api api;
  return FillApi(library, FindSymbol, api) ? &api : nullptr;
}

}  // namespace

const Api* Load() {
  static const Api* const loaded = LoadApi();
  return loaded;
}

const char* LibraryName() { return kLibrary; }

}  // namespace sqlite
