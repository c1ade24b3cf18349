// Implemented per platform: platform/{posix,windows}/text_conversion.cc.
// Code page 949 to UTF-8 and back, by this platform's own tables: iconv(3)
// on POSIX systems, the system's code page 949 tables on Windows. Used where
// a stream speaks UTF-8 while the program speaks CP949.
#ifndef PLATFORM_TEXT_CONVERSION_H_
#define PLATFORM_TEXT_CONVERSION_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text_conversion {

/// Appends the UTF-8 of the front of CP949 `bytes` to `out` and returns how
/// many bytes it took; a lead byte that ends `bytes` is left for the next
/// call unless `final`. A byte that starts no CP949 character, or a pair
/// that is none, becomes one "?".
std::size_t AppendUtf8(std::string_view bytes, bool final, std::string& out);

/// Appends the CP949 of `utf8`, which is whole and valid UTF-8, to `out`;
/// each character CP949 lacks becomes one "?", whose place in `out` is
/// added to `replaced` when that is given.
void AppendCp949(std::string_view utf8, std::string& out,
                 std::vector<std::size_t>* replaced = nullptr);

}  // namespace text_conversion

#endif  // PLATFORM_TEXT_CONVERSION_H_
