/*
 * Converts text between CP949, UTF-16 and UTF-8. Both CP949 decoders take one character at a time
 * off the front of the input: one replaces bad bytes and can stop before an unfinished character,
 * the other gives up at the first bad one. The UTF-8 functions call the system twice, to measure
 * and then to fill. No state is kept between calls, so a caller decoding in pieces carries over
 * the bytes not taken.
 */
#include "platform/windows/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "platform/cp949_unicode.h"

namespace wide_text {
namespace {

constexpr wchar_t kWideReplacement = L'?';
constexpr char kReplacement = '?';

bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

cp949_unicode::Front FrontOf(std::string_view bytes, bool final) {
  return cp949_unicode::FrontOf(
      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
      final);
}

}  // namespace

std::size_t AppendCp949(std::string_view bytes, bool final, std::wstring& out) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const cp949_unicode::Front front = FrontOf(bytes.substr(at), final);
    // Zero length means a lead byte still waits for its trail byte: 0x61 0xB0 without `final`
    // returns 1, and the caller must pass 0xB0 again ahead of what follows.
    if (front.length == 0) break;
    out += front.code == cp949_unicode::kNoCharacter
               ? kWideReplacement
               : static_cast<wchar_t>(front.code);
    at += front.length;
  }
  return at;
}

std::optional<std::wstring> FromCp949(std::string_view bytes) {
  std::wstring wide;
  for (std::size_t at = 0; at < bytes.size();) {
    const cp949_unicode::Front front = FrontOf(bytes.substr(at), true);
    // With `final` true, a lone lead byte at the end is refused here too.
    if (front.code == cp949_unicode::kNoCharacter) return std::nullopt;
    wide += static_cast<wchar_t>(front.code);
    at += front.length;
  }
  return wide;
}

std::string ToCp949(std::wstring_view text,
                    std::vector<std::size_t>* replaced) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (std::size_t at = 0; at < text.size(); ++at) {
    const wchar_t unit = text[at];
    if (unit < 0x80) {
      bytes += static_cast<char>(unit);
      continue;
    }
    // CP949 has nothing beyond the basic plane, nor a half of a pair.
    const bool surrogate = IsHighSurrogate(unit) || IsLowSurrogate(unit);
    // Stepping over the low half makes a whole pair give one "?"; a lone half gives its own.
    if (IsHighSurrogate(unit) && at + 1 < text.size() &&
        IsLowSurrogate(text[at + 1])) {
      ++at;
    }
    const std::uint16_t encoded =
        surrogate ? 0 : cp949_unicode::EncodingOf(unit);
    if (encoded == 0) {
      // Taken before the append, this is the byte offset of the "?" itself: for U+AC00 then U+00E9
      // it is 2, not 1.
      if (replaced != nullptr) replaced->push_back(bytes.size());
      bytes += kReplacement;
      continue;
    }
    if (encoded >= 0x100) bytes += static_cast<char>(encoded >> 8);
    bytes += static_cast<char>(encoded & 0xFF);
  }
  return bytes;
}

std::optional<std::wstring> FromUtf8(std::string_view bytes) {
  // The system call fails on a zero size, so empty text is answered first.
  if (bytes.empty()) return std::wstring();
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS,
                                         bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), size,
                      wide.data(), length);
  return wide;
}

std::string ToUtf8(std::wstring_view text) {
  if (text.empty()) return std::string();
  const int size = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr,
                                         0, nullptr, nullptr);
  // A failed measurement gives an empty string, not an error.
  std::string bytes(static_cast<std::size_t>(std::max(length, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length,
                      nullptr, nullptr);
  return bytes;
}

}  // namespace wide_text
