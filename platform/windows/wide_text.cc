#include "platform/windows/wide_text.h"

#include <windows.h>

#include <algorithm>

#include "text/cp949.h"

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
  if (made != 1) return std::nullopt;
  return wide[0];
}

// One step through CP949 text: the character at the front of `bytes` and
// its length; no character (`wide` empty) for a byte that starts none or a
// pair that is none, which then counts one byte; length 0 for a lead byte
// that ends `bytes` and must wait for its partner unless `final`.
struct Step {
  std::optional<wchar_t> wide;
  std::size_t length;
};

Step Next(std::string_view bytes, bool final) {
  const auto byte = static_cast<unsigned char>(bytes[0]);
  if (byte < 0x80) return {static_cast<wchar_t>(byte), 1};
  if (!cp949::IsLeadByte(byte)) return {std::nullopt, 1};
  if (bytes.size() == 1) return {std::nullopt, final ? 1u : 0u};
  const std::optional<wchar_t> pair = Decode(bytes.data(), 2);
  return {pair, pair ? 2u : 1u};
}

bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::size_t AppendCp949(std::string_view bytes, bool final, std::wstring& out) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const Step step = Next(bytes.substr(at), final);
    if (step.length == 0) break;
    out += step.wide.value_or(kWideReplacement);
    at += step.length;
  }
  return at;
}

std::optional<std::wstring> FromCp949(std::string_view bytes) {
  std::wstring wide;
  for (std::size_t at = 0; at < bytes.size();) {
    const Step step = Next(bytes.substr(at), true);
    if (!step.wide) return std::nullopt;
    wide += *step.wide;
    at += step.length;
  }
  return wide;
}

std::string ToCp949(std::wstring_view text,
                    std::vector<std::size_t>* replaced) {
  std::string bytes;
  const auto replace = [&bytes, replaced] {
    if (replaced != nullptr) replaced->push_back(bytes.size());
    bytes += kReplacement;
  };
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
        ++at;
      }
      replace();
      continue;
    }
    char encoded[2];
    BOOL best_fit = FALSE;
    // No best fit: an é must not quietly become an e.
    const int made =
        WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, &unit, 1, encoded,
                            sizeof encoded, nullptr, &best_fit);
    if (made <= 0 || best_fit) {
      replace();
    } else {
      bytes.append(encoded, static_cast<std::size_t>(made));
    }
  }
  return bytes;
}

std::optional<std::wstring> FromUtf8(std::string_view bytes) {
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
  std::string bytes(static_cast<std::size_t>(std::max(length, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length,
                      nullptr, nullptr);
  return bytes;
}

}  // namespace wide_text
