/*
 * Drops the sublanguage before comparing, so region never affects the choice.
 */
#include "platform/windows/ui_language.h"

Language LanguageOf(LANGID ui_language) {
  return PRIMARYLANGID(ui_language) == LANG_KOREAN ? Language::kKorean
                                                   : Language::kEnglish;
}
