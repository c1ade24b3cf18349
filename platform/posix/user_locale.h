// What the user's locale says about the text his terminal and his file names
// speak. Only the locale's name counts, whether or not that locale is
// installed here: a Korean legacy codeset means code page 949 bytes as they
// are; anything else, an unset, C or POSIX locale included, means UTF-8.
#ifndef PLATFORM_POSIX_USER_LOCALE_H_
#define PLATFORM_POSIX_USER_LOCALE_H_

/// The user's locale: the first non-empty of LC_ALL, LC_CTYPE and LANG, or
/// null when all are unset or empty.
const char* UserLocaleName();

/// True when the codeset of locale name `locale` is EUC-KR, CP949 or UHC, in
/// any case and punctuation ("ko_KR.eucKR", "ko_KR.CP949", "euc_kr").
bool NamesKoreanLegacyCodeset(const char* locale);

/// True when the user's locale names a Korean legacy codeset.
bool UserLocaleIsKoreanLegacy();

#endif  // PLATFORM_POSIX_USER_LOCALE_H_
