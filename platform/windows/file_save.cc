// Saving on Windows. The name is the file system's UTF-16 one spelt in
// UTF-8 (see file_names.h), and is opened by its UTF-16 form, so a Korean
// name is right whatever the system's ANSI code page. The
// file's line ends are CR LF, made in the program's own buffer and written
// in binary mode, a whole buffer at a time. A reserved device name (CON,
// NUL, COM1, ... with any extension), a full path of MAX_PATH characters or
// more (the limit of a program that has not declared itself long-path
// aware), a read-only file or any other name the system refuses is a failed
// save.
#include "platform/file_save.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <ostream>

#include "platform/descriptor_streams.h"
#include "platform/windows/crlf_output.h"
#include "platform/windows/device_names.h"
#include "platform/windows/wide_text.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/' || c == L':'; }

// The part of `path` before its last component, separator included.
std::wstring FolderOf(const std::wstring& path) {
  std::size_t end = path.size();
  while (end > 0 && !IsSeparator(path[end - 1])) --end;
  return path.substr(0, end);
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

// Writes everything and puts it on the disk.
bool WriteAll(int descriptor, const std::function<void(std::ostream&)>& write) {
  FdOutput buffer(descriptor);
  CrLfOutput lines(buffer);
  std::ostream out(&lines);
  write(out);
  out.flush();
  return out && buffer.ErrorNumber() == 0 && _commit(descriptor) == 0;
}

// Rules checked here, so a save fails alike on every Windows and under wine:
// a device's name (see device_names.h), a path of MAX_PATH characters or
// more, and a read-only file, which MoveFileEx would not replace.
bool MayReplace(const std::wstring& target) {
  if (target.empty() || IsDeviceName(target)) return false;
  wchar_t full[MAX_PATH];
  const DWORD length =
      GetFullPathNameW(target.c_str(), MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) return false;
  const DWORD attributes = GetFileAttributesW(full);
  return attributes == INVALID_FILE_ATTRIBUTES ||
         (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ==
             0;
}

}  // namespace

// The new content goes to a file of its own beside the target and replaces
// it only once it is complete and on the disk; a plain rename would refuse
// to replace an existing file here.
bool SaveFile(const std::string& name,
              const std::function<void(std::ostream&)>& write) {
  const std::optional<std::wstring> target = wide_text::FromUtf8(name);
  if (!target || !MayReplace(*target)) return false;
  std::wstring folder = FolderOf(*target);
  if (folder.empty()) folder = L".";
  wchar_t path[MAX_PATH];
  if (GetTempFileNameW(folder.c_str(), L".em", 0, path) == 0) return false;
  TemporaryFile temporary(path);
  if (!temporary.Open() || !WriteAll(temporary.descriptor(), write) ||
      !temporary.Close()) {
    return false;
  }
  if (!MoveFileExW(path, target->c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return false;
  }
  temporary.Keep();
  return true;
}
