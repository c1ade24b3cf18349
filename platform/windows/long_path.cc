/*
 * Picks a prefix by how a full path begins, then writes prefix, path and NUL into the caller's
 * buffer.
 */
#include "platform/windows/long_path.h"

#include <cstddef>

namespace {

constexpr std::wstring_view kLocal = L"\\\\?\\";
constexpr std::wstring_view kDevice = L"\\\\.\\";
constexpr std::wstring_view kNetwork = L"\\\\";
constexpr std::wstring_view kNetworkPrefix = L"\\\\?\\UNC\\";

bool StartsWith(std::wstring_view text, std::wstring_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

void LongPath(std::wstring_view full, wchar_t* path) {
  std::wstring_view prefix = kLocal;
  // Tested before kNetwork, since both of these begin with two backslashes as well.
  if (StartsWith(full, kLocal) || StartsWith(full, kDevice)) {
    prefix = {};
  } else if (StartsWith(full, kNetwork)) {
    prefix = kNetworkPrefix;
    // \\server\share (14 characters) becomes \\?\UNC\server\share (20).
    full.remove_prefix(kNetwork.size());
  }
  const std::size_t length = prefix.copy(path, prefix.size());
  path[length + full.copy(path + length, full.size())] = L'\0';
}
