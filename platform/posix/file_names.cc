#include "platform/file_names.h"

#include <algorithm>

#include "platform/posix/utf8_conversion.h"

// Code page 949 keeps ASCII as it is, so an ASCII name needs no converter,
// which could not even be loaded once memory has run out.
std::optional<std::string> FileSystemName(const char* cp949_name,
                                          NameSpelling spelling) {
  const std::string name(cp949_name);
  const bool ascii = std::all_of(name.begin(), name.end(), [](char byte) {
    return static_cast<unsigned char>(byte) < 0x80;
  });
  if (ascii || spelling == NameSpelling::kCp949) return name;
  Converter to_utf8("UTF-8", "CP949");
  return to_utf8.ConvertExactly(name);
}
