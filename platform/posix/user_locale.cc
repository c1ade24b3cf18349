/*
 * Turns locale variables into decisions about encoding and language. A lookup passed in by the
 * caller yields a locale name, CodesetOf reduces it to a codeset, and EncodingOf maps that to what
 * terminals, streams and file names speak; LanguageOf works from a name directly.
 */
#include "platform/posix/user_locale.h"

#include <cstring>
#include <initializer_list>
#include <string>

Codeset CodesetOf(const char* locale) {
  if (locale == nullptr) return Codeset::kNone;
  const char* const dot = std::strchr(locale, '.');
  std::string codeset;
  // Punctuation is dropped and the modifier cut off, so "ko_KR.EUC-KR@x" gives "euckr". Without a
  // dot the whole name is read: "ko_KR" gives "kokr" and ends as kOther.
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

namespace {

const char* FirstSet(Environment environment,
                     std::initializer_list<const char*> variables) {
  for (const char* variable : variables) {
    const char* const value = environment(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

}  // namespace

const char* UserLocaleName(Environment environment) {
  return FirstSet(environment, {"LC_ALL", "LC_CTYPE", "LANG"});
}

const char* UserMessagesLocaleName(Environment environment) {
  return FirstSet(environment, {"LC_ALL", "LC_MESSAGES", "LANG"});
}

// Case matters here, unlike in CodesetOf. The checks run left to right and stop at the first
// mismatch, so a name shorter than three characters is not read past its terminator.
Language LanguageOf(const char* locale) {
  // The language is what comes before the territory, codeset or modifier.
  const bool korean = locale != nullptr && locale[0] == 'k' &&
                      locale[1] == 'o' &&
                      (locale[2] == '\0' || locale[2] == '_' ||
                       locale[2] == '.' || locale[2] == '@');
  return korean ? Language::kKorean : Language::kEnglish;
}

UserEncoding EncodingOf(Codeset codeset) {
  const bool legacy = codeset == Codeset::kKoreanLegacy;
  return {!legacy, codeset == Codeset::kUtf8,
          legacy ? NameSpelling::kCp949 : NameSpelling::kUtf8};
}
