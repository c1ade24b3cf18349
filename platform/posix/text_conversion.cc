// By iconv(3), as everything on this side converts.
#include "platform/text_conversion.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/utf8_conversion.h"
#include "text/cp949.h"

namespace {

// A lead and a trail byte that name no character are one unknown character;
// any other byte that cannot start one is dropped alone, since its neighbour
// may still begin a valid one.
std::size_t SkipCp949Character(const unsigned char* bytes, std::size_t left) {
  return left >= 2 && cp949::IsLeadByte(bytes[0]) &&
                 cp949::IsTrailByte(bytes[1])
             ? 2
             : 1;
}

}  // namespace

// Each converter is opened once, at the first text it is given, and kept
// for the rest of the run.
namespace text_conversion {

std::size_t AppendUtf8(std::string_view bytes, bool final, std::string& out) {
  static Converter to_utf8("UTF-8", "CP949");
  std::string input(bytes);
  to_utf8.Convert(input, out, final, SkipCp949Character);
  return bytes.size() - input.size();
}

void AppendCp949(std::string_view utf8, std::string& out,
                 std::vector<std::size_t>* replaced) {
  static Converter to_cp949("CP949", "UTF-8");
  std::string input(utf8);
  to_cp949.Convert(input, out, true, SkipUtf8Sequence, replaced);
}

}  // namespace text_conversion
