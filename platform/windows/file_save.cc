// Saving on Windows, as Windows programs save. The typed CP949 name is
// turned into the system's UTF-16 one by the system's code page 949 table,
// so a Korean name is right whatever the system's ANSI code page. The
// file's line ends are CR LF, made in the program's own buffer and written
// in binary mode, a whole buffer at a time. The new content is written to a
// hidden temporary file beside the target's full path, marked for deletion
// while it is written, so a run that ends mid-save (the window closed,
// Ctrl-Break) leaves nothing; then ReplaceFileW puts it in the target's
// place, which keeps the old file's access rights, attributes, streams and
// creation time, or MoveFileExW names a new file. A target another program
// holds open (a scanner, the indexer, Excel) is tried again for about a
// second. A reserved device name (CON, NUL, COM1, ... with any extension), a
// full path of MAX_PATH characters or more (the limit of a program that has
// not declared itself long-path aware), a read-only file or any other name
// the system refuses is a failed save; a name whose characters or form the
// system refuses is not a valid file name. Every save writes through one buffer
// and builds its names in fixed arrays, set aside at start.
#include "platform/file_save.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string_view>

#include "platform/descriptor_streams.h"
#include "platform/messages.h"
#include "platform/system_errors.h"
#include "platform/windows/crlf_output.h"
#include "platform/windows/device_names.h"
#include "platform/windows/long_path.h"

namespace {

constexpr UINT kCodePage = 949;
// Room for any typed name; the system's own limit is checked on its own.
constexpr std::size_t kNameRoom = 4096;

// How long another program may hold the target before the save fails.
constexpr DWORD kRetryMs = 1000;
constexpr DWORD kRetryStepMs = 50;
// How many names of its own a save tries for its new file.
constexpr int kNameTries = 16;

struct Reserve {
  Reserve() : file(-1) {}
  FdOutput file;
  wchar_t target[kNameRoom];
  wchar_t full[MAX_PATH];
  wchar_t temporary[kNameRoom];
  wchar_t backup[kNameRoom];
};

Reserve& TheReserve() {
  static Reserve reserve;
  return reserve;
}

SaveResult Failed(int error) {
  return {SaveEnd::kFailed, SystemErrorText(error)};
}

// The C runtime's error number nearest to the system's `error`.
int ErrorNumberOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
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

// A save failed by the system's `error`. A name the system refuses for its
// characters or its form (a<b.txt, a?b) is not a valid file name, which no
// C runtime error number says.
SaveResult FailedBy(DWORD error) {
  if (error == ERROR_INVALID_NAME || error == ERROR_BAD_PATHNAME) {
    return {SaveEnd::kFailed, Text(Message::kInvalidName)};
  }
  return Failed(ErrorNumberOf(error));
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// `name` beside the full path `full`, with the \\?\ prefix, into `path`.
// The temporary and backup names are made so, a short name of their own in
// the target's folder, so that a target that fits MAX_PATH is saved even
// when their names would not.
void Beside(const wchar_t* full, const wchar_t* name, wchar_t* path) {
  std::size_t end = std::wcslen(full);
  while (end > 0 && !IsSeparator(full[end - 1])) --end;
  LongPath(std::wstring_view(full, end), path);
  std::wcscat(path, name);
}

// A name for a file of the save's own, unlikely to be taken: the process
// and a count, in hexadecimal.
void OwnName(const wchar_t* kind, unsigned int count, wchar_t* name) {
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  wchar_t* at = name;
  for (const wchar_t* c = L".em"; *c != L'\0'; ++c) *at++ = *c;
  for (const unsigned int value :
       {static_cast<unsigned int>(GetCurrentProcessId()), count}) {
    for (int shift = 28; shift >= 0; shift -= 4) {
      *at++ = kDigits[(value >> shift) & 0xF];
    }
  }
  for (; *kind != L'\0'; ++kind) *at++ = *kind;
  *at = L'\0';
}

// Another program has the target open (an antivirus scanner, the search
// indexer, OneDrive, Excel): worth waiting a moment for. ReplaceFileW says
// so with ERROR_UNABLE_TO_REMOVE_REPLACED when it could not move the old file
// aside, and then both files keep their names.
bool InUse(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
         error == ERROR_LOCK_VIOLATION ||
         error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// The new file until it takes the target's name: hidden and temporary, and
// marked for deletion while it is open, so that it is gone however the run
// ends; unmarked and closed once it is complete, and shown only while it
// takes the target's place, so that a wait for the target keeps it hidden.
class TemporaryFile {
 public:
  explicit TemporaryFile(const wchar_t* path) : path_(path) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    Close();
    if (created_ && !kept_) DeleteFileW(path_);
  }

  /// Creates it, new, for writing in binary mode; false when the name is
  /// taken (ERROR_FILE_EXISTS) or the folder refuses. A name that was taken
  /// is left to its owner.
  bool Create() {
    const HANDLE handle = CreateFileW(
        path_, GENERIC_WRITE | DELETE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    created_ = true;
    handle_ = handle;
    descriptor_ = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                  _O_WRONLY | _O_BINARY);
    if (descriptor_ < 0) {
      CloseHandle(handle);
      return false;
    }
    MarkForDeletion(true);
    return true;
  }
  int descriptor() const { return descriptor_; }
  /// Unmarks and closes it; the system's error, or 0.
  DWORD Complete() {
    if (!MarkForDeletion(false)) return GetLastError();
    if (!Close()) return ERROR_WRITE_FAULT;
    return ERROR_SUCCESS;
  }
  /// Shows it, as the saved file must be; the system's error, or 0.
  DWORD Show() {
    return SetFileAttributesW(path_, FILE_ATTRIBUTE_NORMAL) ? ERROR_SUCCESS
                                                            : GetLastError();
  }
  /// Hides it again while the target cannot be replaced.
  void Hide() {
    SetFileAttributesW(path_, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);
  }
  const wchar_t* path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  bool MarkForDeletion(bool deleted) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return SetFileInformationByHandle(handle_, FileDispositionInfo,
                                      &disposition, sizeof disposition) != 0;
  }
  bool Close() {
    if (descriptor_ < 0) return true;
    const bool closed = _close(descriptor_) == 0;
    descriptor_ = -1;
    return closed;
  }

  const wchar_t* path_;
  // The descriptor's own handle, which closing the descriptor closes.
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  int descriptor_ = -1;
  bool created_ = false;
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
// a full path of MAX_PATH characters or more, and a read-only file, which
// would not be replaced. Puts the full path in `full`; gives why the save
// is refused, or null.
const char* MayReplace(const wchar_t* target, wchar_t* full) {
  if (target[0] == L'\0') return SystemErrorText(ENOENT);
  const DWORD length = GetFullPathNameW(target, MAX_PATH, full, nullptr);
  if (length == 0) return FailedBy(GetLastError()).reason;
  if (length >= MAX_PATH) return SystemErrorText(ENAMETOOLONG);
  const DWORD attributes = GetFileAttributesW(full);
  if (attributes == INVALID_FILE_ATTRIBUTES) return nullptr;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return SystemErrorText(EISDIR);
  }
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return SystemErrorText(EACCES);
  }
  return nullptr;
}

// Puts the complete `temporary` in the place of `target` (its full path,
// with the prefix): ReplaceFileW for a file that is there, with `backup`
// beside it until the new one is in place, and MoveFileExW for a new one or
// one that has gone meanwhile. The system's error, or 0.
DWORD PutInPlace(const wchar_t* temporary, const wchar_t* target,
                 const wchar_t* backup) {
  if (GetFileAttributesW(target) != INVALID_FILE_ATTRIBUTES) {
    if (ReplaceFileW(target, temporary, backup, REPLACEFILE_WRITE_THROUGH,
                     nullptr, nullptr)) {
      DeleteFileW(backup);
      return ERROR_SUCCESS;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
      // The target was moved to the backup, and the new file could not
      // take its name: the old file comes back.
      MoveFileExW(backup, target, MOVEFILE_WRITE_THROUGH);
      return error;
    }
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
      // Nothing was moved; the old file, if it is still there, is whole.
      if (GetFileAttributesW(target) != INVALID_FILE_ATTRIBUTES) return error;
    } else if (error != ERROR_FILE_NOT_FOUND) {
      return error;
    }
  }
  return MoveFileExW(temporary, target, MOVEFILE_WRITE_THROUGH)
             ? ERROR_SUCCESS
             : GetLastError();
}

// PutInPlace, tried again for about a second while another program holds
// the target, with the new file hidden between the tries.
DWORD PutInPlaceWaiting(TemporaryFile& temporary, const wchar_t* target,
                        const wchar_t* backup) {
  const ULONGLONG started = GetTickCount64();
  for (;;) {
    const DWORD shown = temporary.Show();
    if (shown != ERROR_SUCCESS) return shown;
    const DWORD error = PutInPlace(temporary.path(), target, backup);
    if (!InUse(error) || GetTickCount64() - started >= kRetryMs) return error;
    temporary.Hide();
    Sleep(kRetryStepMs);
  }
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
    return {SaveEnd::kFailed, Text(Message::kInvalidName)};
  }
  // A device's name (see device_names.h) names no file to save.
  if (IsDeviceName(reserve.target)) {
    return {SaveEnd::kFailed, Text(Message::kInvalidName)};
  }
  const char* const refused = MayReplace(reserve.target, reserve.full);
  if (refused != nullptr) return {SaveEnd::kFailed, refused};
  // The target's own name, and names of the save's own beside it, all with
  // the prefix: the folder's full path, not a drive's current folder.
  // (The full path is shorter than MAX_PATH, so every name fits.)
  LongPath(reserve.full, reserve.target);
  static unsigned int count = 0;
  wchar_t name[40];
  TemporaryFile temporary(reserve.temporary);
  bool created = false;
  for (int tries = 0; tries < kNameTries && !created; ++tries) {
    OwnName(L".tmp", ++count, name);
    Beside(reserve.full, name, reserve.temporary);
    created = temporary.Create();
    if (!created && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (!created) {
    const DWORD error = GetLastError();
    if (ErrorNumberOf(error) == EACCES) {
      return {SaveEnd::kFailed, Text(Message::kFolderNotWritable)};
    }
    return FailedBy(error);
  }
  OwnName(L".bak", count, name);
  Beside(reserve.full, name, reserve.backup);
  const int error = WriteAll(reserve.file, temporary.descriptor(), write);
  if (error != 0) return Failed(error);
  const DWORD completed = temporary.Complete();
  if (completed != ERROR_SUCCESS) return FailedBy(completed);
  const DWORD placed =
      PutInPlaceWaiting(temporary, reserve.target, reserve.backup);
  if (placed != ERROR_SUCCESS) {
    if (InUse(placed)) return {SaveEnd::kFailed, Text(Message::kInUse)};
    return FailedBy(placed);
  }
  temporary.Keep();
  return {SaveEnd::kReplaced, nullptr};
}
