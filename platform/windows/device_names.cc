#include "platform/windows/device_names.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::wstring_view kSeparators = L"\\/:";
constexpr std::wstring_view kDevices[] = {L"con", L"prn",    L"aux",
                                          L"nul", L"conin$", L"conout$"};
// The digits Windows counts for COM and LPT: 0 to 9 and the superscripts
// ¹ ² ³, which fonts of code page 1252 have.
constexpr std::wstring_view kPortDigits = L"0123456789\x00B9\x00B2\x00B3";

wchar_t Lower(wchar_t c) {
  return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c;
}

bool SameLetters(std::wstring_view name, std::wstring_view lower) {
  return name.size() == lower.size() &&
         std::equal(name.begin(), name.end(), lower.begin(),
                    [](wchar_t a, wchar_t b) { return Lower(a) == b; });
}

std::wstring_view TrimEnd(std::wstring_view text, std::wstring_view drop) {
  const std::size_t end = text.find_last_not_of(drop);
  return text.substr(0, end == std::wstring_view::npos ? 0 : end + 1);
}

}  // namespace

bool IsDeviceName(std::wstring_view path) {
  // "CON:" is the device as much as "CON" is.
  path = TrimEnd(path, L":");
  const std::size_t separator = path.find_last_of(kSeparators);
  std::wstring_view name =
      separator == std::wstring_view::npos ? path : path.substr(separator + 1);
  // The system drops trailing dots and spaces, then looks only at what comes
  // before the first dot, spaces before it dropped too.
  name = TrimEnd(name, L". ");
  name = TrimEnd(name.substr(0, name.find(L'.')), L" ");
  for (const std::wstring_view device : kDevices) {
    if (SameLetters(name, device)) return true;
  }
  return name.size() == 4 &&
         (SameLetters(name.substr(0, 3), L"com") ||
          SameLetters(name.substr(0, 3), L"lpt")) &&
         kPortDigits.find(name[3]) != std::wstring_view::npos;
}
