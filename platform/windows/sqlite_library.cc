#include "platform/sqlite_library.h"

#include <windows.h>

namespace sqlite {
namespace {

// Windows 10 and 11 carry SQLite as a system DLL. It is taken from System32
// only, so a DLL of that name planted beside the program or in the current
// folder is never loaded in its place.
constexpr wchar_t kLibrary[] = L"winsqlite3.dll";

void* FindProcedure(void* library, const char* name) {
  return reinterpret_cast<void*>(
      GetProcAddress(static_cast<HMODULE>(library), name));
}

Api* LoadApi() {
  // Never freed: the register is open to the end of the run.
  const HMODULE library =
      LoadLibraryExW(kLibrary, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) return nullptr;
  static Api api;
  return FillApi(library, FindProcedure, api) ? &api : nullptr;
}

}  // namespace

const Api* Load() {
  static const Api* const loaded = LoadApi();
  return loaded;
}

const char* LibraryName() { return "winsqlite3.dll"; }

}  // namespace sqlite
