/*
 * File operations for a register, reporting failures as errno values. SystemName turns a typed
 * CP949 name into a full UTF-8 path; the other functions take such UTF-8 names and widen them for
 * each system call, and SameFile compares one name of each kind. A file can be made with
 * CreatePrivate and then moved to its final name with Publish. No state is kept between calls.
 */
#include "platform/register_files.h"

#include <windows.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/windows/wide_text.h"

namespace register_files {
namespace {

// Closes the handle it holds.
class Handle {
 public:
  // Takes ownership of the handle, which may be INVALID_HANDLE_VALUE: callers test for that
  // through get(). Copying is deleted because two owners would close the same handle twice.
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

int ErrorNumber(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

// A name that cannot be converted becomes the empty name, which the system refuses, so callers see
// an ordinary failure.
std::wstring Wide(const std::string& utf8_name) {
  return wide_text::FromUtf8(utf8_name).value_or(std::wstring());
}

// The backup flag lets folders be opened too. An access of 0 allows only attributes to be read,
// which works even while another program holds the file without sharing it.
HANDLE OpenExisting(const std::wstring& name, DWORD access) {
  return CreateFileW(name.c_str(), access,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                     nullptr);
}

}  // namespace

// SQLite takes UTF-8 names here. A full path is never one of its special
// names, and stays the same file whatever the current folder later is.
std::optional<std::string> SystemName(const std::string& cp949_name,
                                      NameSpelling) {
  if (cp949_name.empty()) return std::nullopt;
  const std::optional<std::wstring> typed = wide_text::FromCp949(cp949_name);
  if (!typed) return std::nullopt;
  // Given no room, the call returns the length with the NUL: 8 for C:\a.db, which has 7
  // characters.
  const DWORD length = GetFullPathNameW(typed->c_str(), 0, nullptr, nullptr);
  if (length == 0) return std::nullopt;
  std::vector<wchar_t> full(length);
  if (GetFullPathNameW(typed->c_str(), length, full.data(), nullptr) == 0) {
    return std::nullopt;
  }
  return wide_text::ToUtf8(std::wstring_view(full.data()));
}

std::optional<std::size_t> ReadStart(const std::string& name, char* bytes,
                                     std::size_t size, int& error) {
  const Handle file(
      CreateFileW(Wide(name).c_str(), GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    error = ErrorNumber(GetLastError());
    return std::nullopt;
  }
  std::size_t got = 0;
  // One read may give less than was asked, so reading goes on until the buffer is full or a read
  // gives 0 bytes, the end of the file. A 40-byte file read with a size of 100 returns 40, and an
  // empty one 0.
  while (got < size) {
    DWORD read_now = 0;
    if (!ReadFile(file.get(), bytes + got, static_cast<DWORD>(size - got),
                  &read_now, nullptr)) {
      error = ErrorNumber(GetLastError());
      return std::nullopt;
    }
    if (read_now == 0) break;
    got += read_now;
  }
  return got;
}

// A file made by CreateFileW gets the folder's inherited rights, which on a
// user's own folders are that user's.
int CreatePrivate(const std::string& name) {
  // CREATE_ALWAYS empties a file that is already there. The handle closes on return, leaving the
  // file to be opened again by name.
  const Handle file(CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return ErrorNumber(GetLastError());
  return 0;
}

// Without MOVEFILE_REPLACE_EXISTING the move never replaces a file, so a
// register another run has just made under the same name is kept.
int Publish(const std::string& made, const std::string& target) {
  // The call returns only once the move has reached the disk. A target that exists comes back as
  // EEXIST.
  if (!MoveFileExW(Wide(made).c_str(), Wide(target).c_str(),
                   MOVEFILE_WRITE_THROUGH)) {
    return ErrorNumber(GetLastError());
  }
  return 0;
}

void Remove(const std::string& name) { DeleteFileW(Wide(name).c_str()); }

bool SameFile(const char* cp949_name, NameSpelling, const std::string& name) {
  const std::optional<std::wstring> typed = wide_text::FromCp949(cp949_name);
  if (!typed) return false;
  const Handle first(OpenExisting(*typed, 0));
  const Handle second(OpenExisting(Wide(name), 0));
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  // Both opens and both queries must succeed before the numbers are compared; otherwise two
  // missing files, with a and b still zero, would pass for the same one.
  return first.get() != INVALID_HANDLE_VALUE &&
         second.get() != INVALID_HANDLE_VALUE &&
         GetFileInformationByHandle(first.get(), &a) &&
         GetFileInformationByHandle(second.get(), &b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace register_files
