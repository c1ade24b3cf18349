/*
 * Checks LanguageOf() against a table of language identifiers: Korean with several sublanguage
 * constants, and others, the neutral one included, that must give English.
 */
#include "platform/windows/ui_language.h"

#include <gtest/gtest.h>

namespace {

// Only the primary language counts: Korean of any region is Korean.
TEST(UiLanguageTest, KoreanOfAnyRegionIsKorean) {
  const struct {
    LANGID ui_language;
    Language language;
  } cases[] = {
      {MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN), Language::kKorean},
      {MAKELANGID(LANG_KOREAN, SUBLANG_NEUTRAL), Language::kKorean},
      {MAKELANGID(LANG_KOREAN, SUBLANG_DEFAULT), Language::kKorean},
      {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), Language::kEnglish},
      {MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), Language::kEnglish},
      {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED),
       Language::kEnglish},
      {MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), Language::kEnglish},
  };
  for (const auto& c : cases) {
    // A failure prints the LANGID as a number: the primary language in the low ten bits, the
    // sublanguage above them.
    EXPECT_EQ(LanguageOf(c.ui_language), c.language) << c.ui_language;
  }
}

}  // namespace
