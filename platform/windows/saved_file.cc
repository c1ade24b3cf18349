#include "platform/saved_file.h"

#include <windows.h>

#include <optional>
#include <string>

#include "platform/windows/long_path.h"
#include "platform/windows/wide_text.h"

namespace {

// The full path of `typed_name` as the system resolves it against the
// current folder, or nothing when the name is no CP949 text or no path.
std::optional<std::wstring> FullWidePath(const char* typed_name) {
  const std::optional<std::wstring> wide = wide_text::FromCp949(typed_name);
  if (!wide || wide->empty()) return std::nullopt;
  const DWORD room = GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
  if (room == 0) return std::nullopt;
  std::wstring full(room, L'\0');
  const DWORD length =
      GetFullPathNameW(wide->c_str(), room, full.data(), nullptr);
  if (length == 0 || length >= room) return std::nullopt;
  full.resize(length);
  return full;
}

}  // namespace

bool FileNameTaken(const char* typed_name, NameSpelling /*spelling*/) {
  const std::optional<std::wstring> full = FullWidePath(typed_name);
  if (!full) return false;
  std::wstring path(full->size() + kLongPathRoom + 1, L'\0');
  LongPath(*full, path.data());
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string FullPathOf(const char* typed_name, NameSpelling /*spelling*/) {
  const std::optional<std::wstring> full = FullWidePath(typed_name);
  return full ? wide_text::ToCp949(*full) : std::string(typed_name);
}
