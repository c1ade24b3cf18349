#include "platform/posix/user_locale.h"

#include <cstdlib>
#include <cstring>
#include <string>

const char* UserLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* const value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

// A locale name is language_TERRITORY.codeset@modifier; a name without a dot
// is taken as a codeset alone.
bool NamesKoreanLegacyCodeset(const char* locale) {
  if (locale == nullptr) return false;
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
  return codeset == "euckr" || codeset == "cp949" || codeset == "uhc";
}

bool UserLocaleIsKoreanLegacy() {
  return NamesKoreanLegacyCodeset(UserLocaleName());
}
