#include "platform/posix/file_name_speller.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/text_conversion.h"

namespace {

// Converted a piece at a time into room of its own, so a name of any length
// is checked without taking memory.
constexpr std::size_t kPiece = 1024;

// Bytes that do not convert name no file under a UTF-8 locale, and so they
// name none under any other either: one rule, whatever the spelling.
bool IsCp949Text(std::string_view typed) {
  char converted[kPiece];
  while (!typed.empty()) {
    const text_conversion::Converted done =
        text_conversion::ToUtf8(typed, true, converted, sizeof converted);
    if (done.replaced != 0) return false;
    typed.remove_prefix(done.taken);
  }
  return true;
}

}  // namespace

// Code page 949 keeps ASCII as it is, so an ASCII name is copied.
int FileNameSpeller::Spell(const char* cp949_name, NameSpelling spelling,
                           char* name, std::size_t size) {
  const std::string_view typed(cp949_name);
  bool ascii = true;
  for (const char byte : typed) {
    ascii = ascii && static_cast<unsigned char>(byte) < 0x80;
  }
  if (!ascii && spelling == NameSpelling::kCp949 && !IsCp949Text(typed)) {
    return EILSEQ;
  }
  if (ascii || spelling == NameSpelling::kCp949) {
    if (typed.size() >= size) return ENAMETOOLONG;
    std::memcpy(name, typed.data(), typed.size() + 1);
    return 0;
  }
  if (size == 0) return ENAMETOOLONG;
  const text_conversion::Converted done =
      text_conversion::ToUtf8(typed, true, name, size - 1);
  name[done.made] = '\0';
  if (done.replaced != 0) return EILSEQ;
  return done.taken < typed.size() ? ENAMETOOLONG : 0;
}
