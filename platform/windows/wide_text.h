// Code page 949 and UTF-16, the text of the Windows API: CP949 by the
// program's own tables (platform/cp949_unicode.h, which hold what Windows'
// code page 949 has), UTF-8 by the system. The console and file names are
// the only places the program meets UTF-16; everything else stays CP949
// bytes.
#ifndef PLATFORM_WINDOWS_WIDE_TEXT_H_
#define PLATFORM_WINDOWS_WIDE_TEXT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wide_text {

/// True for the first half of a surrogate pair.
constexpr bool IsHighSurrogate(wchar_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

/// Appends the UTF-16 of the front of `bytes` to `out` and returns how many
/// bytes it took. A lead byte that ends `bytes` is left for the next call
/// unless `final`. A byte that starts no CP949 character, or a pair that is
/// none, becomes one "?"; the byte after a bad lead byte is read anew.
std::size_t AppendCp949(std::string_view bytes, bool final, std::wstring& out);

/// The UTF-16 of `bytes`, or nothing when they are not all CP949 text.
std::optional<std::wstring> FromCp949(std::string_view bytes);

/// The CP949 bytes of `text`; each character CP949 lacks (a surrogate pair
/// counts as one) becomes "?", whose place in the result is added to
/// `replaced` when that is given.
std::string ToCp949(std::wstring_view text,
                    std::vector<std::size_t>* replaced = nullptr);

/// The UTF-16 of UTF-8 `bytes`, or nothing when they are not UTF-8.
std::optional<std::wstring> FromUtf8(std::string_view bytes);

/// The UTF-8 of `text`.
std::string ToUtf8(std::wstring_view text);

}  // namespace wide_text

#endif  // PLATFORM_WINDOWS_WIDE_TEXT_H_
