#include "platform/windows/msys_pty.h"

#include <cstddef>

namespace {

// Takes `prefix` off the front of `text`; false when it is not there.
bool Take(std::wstring_view& text, std::wstring_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Takes a run of at least one character of `set`; false when there is none.
bool TakeRun(std::wstring_view& text, std::wstring_view set) {
  const std::size_t end = text.find_first_not_of(set);
  const std::size_t length = end == std::wstring_view::npos ? text.size() : end;
  if (length == 0) return false;
  text.remove_prefix(length);
  return true;
}

}  // namespace

bool IsMsysPtyName(std::wstring_view name) {
  if (!Take(name, L"\\msys-") && !Take(name, L"\\cygwin-")) return false;
  if (!TakeRun(name, L"0123456789abcdefABCDEF") || !Take(name, L"-pty") ||
      !TakeRun(name, L"0123456789") || !Take(name, L"-")) {
    return false;
  }
  // What follows the direction (such as "-nat") varies with the version.
  return Take(name, L"from-master") || Take(name, L"to-master");
}

bool IsMsysPty(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
      GetFileType(handle) != FILE_TYPE_PIPE) {
    return false;
  }
  // FILE_NAME_INFO and room for a name of MAX_PATH characters.
  union {
    FILE_NAME_INFO info;
    wchar_t room[MAX_PATH + sizeof(FILE_NAME_INFO) / sizeof(wchar_t)];
  } name{};
  if (!GetFileInformationByHandleEx(handle, FileNameInfo, &name, sizeof name)) {
    return false;
  }
  return IsMsysPtyName(std::wstring_view(
      name.info.FileName, name.info.FileNameLength / sizeof(wchar_t)));
}
