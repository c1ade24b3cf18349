#include "platform/posix/file_name_speller.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "text/cp949.h"

namespace {

// Converted a piece at a time into room of its own, so a name of any length
// is checked without taking memory.
constexpr std::size_t kPiece = 1024;

// Bytes that do not convert name no file under a UTF-8 locale, and so they
// name none under any other either: one rule, whatever the spelling.
bool IsCp949Text(Converter& to_utf8, std::string_view typed) {
  char converted[kPiece * 3 / 2 + 1];
  while (!typed.empty()) {
    const std::size_t piece = cp949::FittingPrefix(typed, kPiece);
    if (to_utf8.ConvertInto(typed.substr(0, piece), converted,
                            sizeof converted) != 0) {
      return false;
    }
    typed.remove_prefix(piece);
  }
  return true;
}

}  // namespace

FileNameSpeller::FileNameSpeller() : to_utf8_("UTF-8", "CP949") {}

// Code page 949 keeps ASCII as it is, so an ASCII name is copied, even where
// no converter could be opened.
int FileNameSpeller::Spell(const char* cp949_name, NameSpelling spelling,
                           char* name, std::size_t size) {
  const std::string_view typed(cp949_name);
  bool ascii = true;
  for (const char byte : typed) {
    ascii = ascii && static_cast<unsigned char>(byte) < 0x80;
  }
  if (!ascii && spelling == NameSpelling::kCp949 &&
      !IsCp949Text(to_utf8_, typed)) {
    return EILSEQ;
  }
  if (ascii || spelling == NameSpelling::kCp949) {
    if (typed.size() >= size) return ENAMETOOLONG;
    std::memcpy(name, typed.data(), typed.size() + 1);
    return 0;
  }
  return to_utf8_.ConvertInto(typed, name, size);
}
