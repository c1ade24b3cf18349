// Saving on Windows. The typed CP949 name is turned into the system's UTF-16
// one by the system's code page 949 table, so a Korean name is right
// whatever the system's ANSI code page. The file's line ends are CR LF, made
// in the program's own buffer and written in binary mode, a whole buffer at a
// time. A reserved device name (CON, NUL, COM1, ... with any extension), a
// full path of MAX_PATH characters or more (the limit of a program that has
// not declared itself long-path aware), a read-only file or any other name
// the system refuses is a failed save. Every save writes through one buffer
// and builds its names in fixed arrays, set aside at start.
#include "platform/file_save.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "platform/descriptor_streams.h"
#include "platform/windows/crlf_output.h"
#include "platform/windows/device_names.h"

namespace {

constexpr UINT kCodePage = 949;
// Room for any typed name; the system's own limit is checked on its own.
constexpr std::size_t kNameRoom = 4096;

struct Reserve {
  Reserve() : file(-1) {}
  FdOutput file;
  wchar_t target[kNameRoom];
  wchar_t folder[kNameRoom];
  wchar_t temporary[MAX_PATH];
};

Reserve& TheReserve() {
  static Reserve reserve;
  return reserve;
}

SaveResult Failed(int error) {
  return {SaveEnd::kFailed, std::strerror(error)};
}

// The C runtime's error number for the system's last error.
int LastErrorNumber() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EIO;
  }
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/' || c == L':'; }

// The part of `path` before its last component, separator included, into
// `folder`; "." when there is none.
void FolderOf(const wchar_t* path, wchar_t* folder) {
  std::size_t end = std::wcslen(path);
  while (end > 0 && !IsSeparator(path[end - 1])) --end;
  if (end == 0) {
    std::wcscpy(folder, L".");
    return;
  }
  std::wmemcpy(folder, path, end);
  folder[end] = L'\0';
}

// The new file until it takes the target's name: open, then closed, then
// removed unless it was kept, whatever way the save is left.
class TemporaryFile {
 public:
  explicit TemporaryFile(const wchar_t* path) : path_(path) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    Close();
    if (!kept_) DeleteFileW(path_);
  }

  /// Opens it for writing in binary mode.
  bool Open() {
    descriptor_ = _wopen(path_, _O_WRONLY | _O_TRUNC | _O_BINARY);
    return descriptor_ >= 0;
  }
  int descriptor() const { return descriptor_; }
  bool Close() {
    if (descriptor_ < 0) return true;
    const bool closed = _close(descriptor_) == 0;
    descriptor_ = -1;
    return closed;
  }
  void Keep() { kept_ = true; }

 private:
  const wchar_t* path_;
  int descriptor_ = -1;
  bool kept_ = false;
};

// Writes everything and puts it on the disk; the system's error number, or
// 0. However it ends, the reserve's buffer is left writing nowhere.
int WriteAll(FdOutput& file, int descriptor,
             const std::function<void(std::ostream&)>& write) {
  struct Detach {
    FdOutput& file;
    ~Detach() { file.Reopen(-1); }
  } detach{file};
  file.Reopen(descriptor);
  {
    CrLfOutput lines(file);
    std::ostream out(&lines);
    write(out);
    out.flush();
  }
  file.pubsync();
  if (file.ErrorNumber() != 0) return file.ErrorNumber();
  return _commit(descriptor) == 0 ? 0 : errno;
}

// Rules checked here, so a save fails alike on every Windows and under wine:
// a path of MAX_PATH characters or more, and a read-only file, which
// MoveFileEx would not replace. Gives an error number, or 0.
int MayReplace(const wchar_t* target) {
  if (target[0] == L'\0') return ENOENT;
  wchar_t full[MAX_PATH];
  const DWORD length = GetFullPathNameW(target, MAX_PATH, full, nullptr);
  if (length == 0) return LastErrorNumber();
  if (length >= MAX_PATH) return ENAMETOOLONG;
  const DWORD attributes = GetFileAttributesW(full);
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return EACCES;
  return 0;
}

}  // namespace

void PrepareSaves() { TheReserve(); }

// The new content goes to a file of its own beside the target and replaces
// it only once it is complete and on the disk; a plain rename would refuse
// to replace an existing file here. Names are always UTF-16 here, and no
// name is one of the standard streams: neither the spelling nor the
// console's streams are needed.
SaveResult SaveFile(const char* typed_name, NameSpelling /*spelling*/,
                    const std::function<void(std::ostream&)>& write,
                    const ConsoleStreams& /*console*/) {
  Reserve& reserve = TheReserve();
  if (MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, typed_name, -1,
                          reserve.target, kNameRoom) == 0) {
    if (GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
      return Failed(ENAMETOOLONG);
    }
    return {SaveEnd::kFailed, save_reason::kInvalidName};
  }
  // A device's name (see device_names.h) names no file to save.
  if (IsDeviceName(reserve.target)) {
    return {SaveEnd::kFailed, save_reason::kInvalidName};
  }
  const int refused = MayReplace(reserve.target);
  if (refused != 0) return Failed(refused);
  FolderOf(reserve.target, reserve.folder);
  if (GetTempFileNameW(reserve.folder, L".em", 0, reserve.temporary) == 0) {
    const int error = LastErrorNumber();
    if (error == EACCES)
      return {SaveEnd::kFailed, save_reason::kFolderNotWritable};
    return Failed(error);
  }
  TemporaryFile temporary(reserve.temporary);
  if (!temporary.Open()) return Failed(errno);
  int error = WriteAll(reserve.file, temporary.descriptor(), write);
  if (error == 0 && !temporary.Close()) error = errno;
  if (error != 0) return Failed(error);
  if (!MoveFileExW(reserve.temporary, reserve.target,
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Failed(LastErrorNumber());
  }
  temporary.Keep();
  return {SaveEnd::kReplaced, nullptr};
}
