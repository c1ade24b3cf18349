/*
 * Hands the locale lookup std::getenv as its source of variables, so one that is not set reaches
 * it as null.
 */
#include "platform/message_language.h"

#include <cstdlib>

#include "platform/posix/user_locale.h"

Language UserLanguage() {
  return LanguageOf(
      UserMessagesLocaleName([](const char* variable) -> const char* {
        return std::getenv(variable);
      }));
}
