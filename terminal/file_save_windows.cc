// Saving on Windows. The typed name is CP949; it is opened by its UTF-16
// form, so a Korean name is right whatever the system's ANSI code page. The
// file is written in text mode, so its line ends are CR LF. A reserved device
// name (CON, NUL, COM1, ...), or a name the system refuses, is a failed save.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cwctype>
#include <ostream>
#include <string_view>

#include "terminal/file_save.h"
#include "terminal/posix_streams.h"
#include "terminal/wide_text.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/' || c == L':'; }

// The part of `path` before its last component, separator included.
std::wstring FolderOf(const std::wstring& path) {
  std::size_t end = path.size();
  while (end > 0 && !IsSeparator(path[end - 1])) --end;
  return path.substr(0, end);
}

// Windows gives these names to devices in every folder, with any extension
// and trailing spaces: "nul.txt" is the NUL device.
bool IsDeviceName(const std::wstring& path) {
  std::wstring_view base(path);
  base.remove_prefix(FolderOf(path).size());
  base = base.substr(0, base.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
  std::wstring upper(base);
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  static constexpr const wchar_t* kDevices[] = {
      L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
  for (const wchar_t* device : kDevices) {
    if (upper == device) return true;
  }
  // COM1 to COM9 and LPT1 to LPT9, the digit also as a superscript 1, 2, 3.
  if (upper.size() == 4 &&
      (upper.compare(0, 3, L"COM") == 0 || upper.compare(0, 3, L"LPT") == 0)) {
    const wchar_t digit = upper[3];
    return (digit >= L'1' && digit <= L'9') || digit == L'\x00B9' ||
           digit == L'\x00B2' || digit == L'\x00B3';
  }
  return false;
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

  /// Opens it for writing in the C runtime's text mode.
  bool Open() {
    descriptor_ = _wopen(path_, _O_WRONLY | _O_TRUNC | _O_TEXT);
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
  std::ostream out(&buffer);
  write(out);
  out.flush();
  return out && buffer.ErrorNumber() == 0 && _commit(descriptor) == 0;
}

}  // namespace

// The new content goes to a file of its own beside the target and replaces
// it only once it is complete and on the disk; a plain rename would refuse
// to replace an existing file here.
bool SaveFile(const std::string& name,
              const std::function<void(std::ostream&)>& write) {
  const std::optional<std::wstring> target = wide_text::FileName(name);
  if (!target || target->empty() || IsDeviceName(*target)) return false;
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
