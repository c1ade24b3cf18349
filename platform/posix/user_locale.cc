#include "platform/posix/user_locale.h"

#include <cstring>
#include <string>

Codeset CodesetOf(const char* locale) {
  if (locale == nullptr) return Codeset::kNone;
  const char* const dot = std::strchr(locale, '.');
  std::string codeset;
  for (const char* p = dot != nullptr ? dot + 1 : locale;
       *p != '\0' && *p != '@'; ++p) {
    // ASCII only, whatever the program's own locale is.
    if (*p >= 'A' && *p <= 'Z') {
      codeset += static_cast<char>(*p - 'A' + 'a');
    } else if ((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9')) {
      codeset += *p;
    }
  }
  if (codeset == "utf8") return Codeset::kUtf8;
  if (codeset == "euckr" || codeset == "cp949" || codeset == "uhc") {
    return Codeset::kKoreanLegacy;
  }
  // Without a dot, "C" and "POSIX" are names of locales, not codesets.
  if (codeset.empty() ||
      (dot == nullptr && (codeset == "c" || codeset == "posix"))) {
    return Codeset::kNone;
  }
  return Codeset::kOther;
}

const char* UserLocaleName(Environment environment) {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* const value = environment(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

UserEncoding EncodingOf(Codeset codeset) {
  const bool legacy = codeset == Codeset::kKoreanLegacy;
  return {!legacy, codeset == Codeset::kUtf8,
          legacy ? NameSpelling::kCp949 : NameSpelling::kUtf8};
}
