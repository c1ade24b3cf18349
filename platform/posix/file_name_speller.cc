#include "platform/posix/file_name_speller.h"

#include <cerrno>
#include <cstring>
#include <string_view>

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
  if (ascii || spelling == NameSpelling::kCp949) {
    if (typed.size() >= size) return ENAMETOOLONG;
    std::memcpy(name, typed.data(), typed.size() + 1);
    return 0;
  }
  return to_utf8_.ConvertInto(typed, name, size);
}
