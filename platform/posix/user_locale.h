// What the user's locale says about the text his terminal, his scripts and
// his file names speak, decided once when the console opens. Only the
// locale's name counts, whether or not that locale is installed here.
#ifndef PLATFORM_POSIX_USER_LOCALE_H_
#define PLATFORM_POSIX_USER_LOCALE_H_

#include "platform/messages.h"
#include "platform/name_spelling.h"

/// The codeset a locale name gives.
enum class Codeset {
  kNone,          ///< No codeset named: an unset, C or POSIX locale.
  kUtf8,          ///< UTF-8, in any case and punctuation.
  kKoreanLegacy,  ///< EUC-KR, CP949 or UHC, in any case and punctuation.
  kOther,         ///< Any other codeset.
};

/// The codeset of locale name `locale` (language_TERRITORY.codeset@modifier;
/// a name without a dot is taken as a codeset alone, "C" and "POSIX" name
/// none); null is kNone.
Codeset CodesetOf(const char* locale);

/// Looks up an environment variable, as std::getenv does.
using Environment = const char* (*)(const char* variable);

/// The user's locale: the first non-empty of LC_ALL, LC_CTYPE and LANG in
/// `environment`, or null when all are unset or empty.
const char* UserLocaleName(Environment environment);

/// The locale of the messages: the first non-empty of LC_ALL, LC_MESSAGES
/// and LANG in `environment`, or null when all are unset or empty.
const char* UserMessagesLocaleName(Environment environment);

/// The language a messages locale named `locale` gives: Korean for a name
/// of the language ko, whatever its codeset; English for any other and for
/// null.
Language LanguageOf(const char* locale);

/// What each kind of stream and the file names speak.
struct UserEncoding {
  /// A terminal speaks UTF-8; only a Korean legacy codeset means CP949.
  bool utf8_terminal;
  /// Pipes and files speak UTF-8; only a UTF-8 locale says so, and without
  /// a codeset they carry the program's CP949 bytes as they always have.
  bool utf8_streams;
  /// How file names are spelled: as the terminal speaks.
  NameSpelling file_names;
};

/// The encoding a locale of codeset `codeset` gives.
UserEncoding EncodingOf(Codeset codeset);

#endif  // PLATFORM_POSIX_USER_LOCALE_H_
