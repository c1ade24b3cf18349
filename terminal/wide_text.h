// Code page 949 and UTF-16, the text of the Windows API, converted by the
// system's own code page 949 tables. The console and file names are the only
// places the program meets UTF-16; everything else stays CP949 bytes.
#ifndef TERMINAL_WIDE_TEXT_H_
#define TERMINAL_WIDE_TEXT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wide_text {

/// Appends the UTF-16 of the front of `bytes` to `out` and returns how many
/// bytes it took. A lead byte that ends `bytes` is left for the next call
/// unless `final`. A byte that starts no CP949 character, or a pair that is
/// none, becomes one "?"; the byte after a bad lead byte is read anew.
std::size_t AppendCp949(std::string_view bytes, bool final, std::wstring& out);

/// The CP949 bytes of `text`; each character CP949 lacks (a surrogate pair
/// counts as one) becomes "?".
std::string ToCp949(std::wstring_view text);

/// The UTF-16 of a CP949 file name, or nothing when a byte of it is not
/// CP949 text (a name the system could not be given).
std::optional<std::wstring> FileName(std::string_view cp949);

}  // namespace wide_text

#endif  // TERMINAL_WIDE_TEXT_H_
