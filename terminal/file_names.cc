/*
 * Passes a CP949 file name through unchanged under a legacy Korean locale, otherwise converts it
 * to UTF-8.
 */
#include "terminal/file_names.h"

#include "terminal/user_locale.h"
#include "terminal/utf8_conversion.h"

std::optional<std::string> FileSystemName(const char* cp949_name) {
  if (UserLocaleIsKoreanLegacy()) return std::string(cp949_name);
  Converter to_utf8("UTF-8", "CP949");
  return to_utf8.ConvertExactly(cp949_name);
}
