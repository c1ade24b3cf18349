/*
 * Converts between CP949 bytes and UTF-16 through the system's conversion calls, treating bad text
 * in two ways. AppendCp949 and ToCp949 put a "?" and go on, while FileName refuses the whole name,
 * as a "?" in it would make it a different name. Nothing is kept between calls, so a caller of
 * AppendCp949 must itself hold the bytes not taken.
 */
#include "terminal/wide_text.h"

#include <windows.h>

#include "terminal/cp949.h"

namespace wide_text {
namespace {

constexpr UINT kCodePage = 949;
constexpr wchar_t kWideReplacement = L'?';
constexpr char kReplacement = '?';

// The system's character for one CP949 character of one or two bytes, or
// nothing when the bytes are not one.
std::optional<wchar_t> Decode(const char* bytes, int count) {
  wchar_t wide[2];
  const int made = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes,
                                       count, wide, 2);
  // Refuses both a failed call (0) and two bytes that read as two characters (2).
  if (made != 1) return std::nullopt;
  return wide[0];
}

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::size_t AppendCp949(std::string_view bytes, bool final, std::wstring& out) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x80) {
      out += static_cast<wchar_t>(byte);
      ++at;
      continue;
    }
    if (!cp949::IsLeadByte(byte)) {
      out += kWideReplacement;
      ++at;
      continue;
    }
    // Given 41 B0 without `final`, this returns 1, and B0 must come first in the next call's
    // bytes; with `final` it becomes "?" and 2 is returned.
    if (at + 1 == bytes.size() && !final) break;
    const std::optional<wchar_t> pair =
        at + 1 < bytes.size() ? Decode(bytes.data() + at, 2) : std::nullopt;
    if (pair) {
      out += *pair;
      at += 2;
    } else {
      out += kWideReplacement;
      // Steps over the lead byte alone, so if B0 0A is refused the newline still gets through.
      ++at;
    }
  }
  return at;
}

std::string ToCp949(std::wstring_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (std::size_t at = 0; at < text.size(); ++at) {
    const wchar_t unit = text[at];
    if (unit < 0x80) {
      bytes += static_cast<char>(unit);
      continue;
    }
    // CP949 has nothing beyond the basic plane, nor a half of a pair.
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      if (IsHighSurrogate(unit) && at + 1 < text.size() &&
          IsLowSurrogate(text[at + 1])) {
        // Skips the low half here; the loop's own step passes the high one.
        ++at;
      }
      bytes += kReplacement;
      continue;
    }
    char encoded[2];
    BOOL replaced = FALSE;
    // No best fit: an é must not quietly become an e.
    const int made =
        WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, &unit, 1, encoded,
                            sizeof encoded, nullptr, &replaced);
    if (made <= 0 || replaced) {
      bytes += kReplacement;
    } else {
      bytes.append(encoded, static_cast<std::size_t>(made));
    }
  }
  return bytes;
}

std::optional<std::wstring> FileName(std::string_view cp949) {
  // The system call fails on a size of 0, which would pass for a bad name.
  if (cp949.empty()) return std::wstring();
  const int size = static_cast<int>(cp949.size());
  // This first call only measures; with an explicit size, no terminating null is counted.
  const int length = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS,
                                         cp949.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring name(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, cp949.data(), size,
                      name.data(), length);
  return name;
}

}  // namespace wide_text
