#include "platform/posix/user_locale.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/posix/file_names.h"

namespace {

TEST(CodesetOfTest, AnyCaseAndPunctuation) {
  const struct {
    const char* locale;
    Codeset codeset;
  } cases[] = {
      {"ko_KR.EUC-KR", Codeset::kKoreanLegacy},
      {"ko_KR.eucKR", Codeset::kKoreanLegacy},
      {"ko_KR.euckr", Codeset::kKoreanLegacy},
      {"ko_KR.CP949", Codeset::kKoreanLegacy},
      {"ko_KR.cp-949", Codeset::kKoreanLegacy},
      {"ko_KR.UHC", Codeset::kKoreanLegacy},
      {"EUC_KR", Codeset::kKoreanLegacy},
      {"ko_KR.eucKR@x", Codeset::kKoreanLegacy},
      {"ko_KR.EUC-KR2", Codeset::kOther},
      {"C.UTF-8", Codeset::kUtf8},
      {"ko_KR.UTF-8", Codeset::kUtf8},
      {"en_US.utf8", Codeset::kUtf8},
      {"de_DE.Utf_8@euro", Codeset::kUtf8},
      {"uhc.UTF-8", Codeset::kUtf8},
      {"UTF-8", Codeset::kUtf8},
      {"ko_KR.UTF-16", Codeset::kOther},
      {"en_US.ISO-8859-1", Codeset::kOther},
      {"ko_KR", Codeset::kOther},
      {"C", Codeset::kNone},
      {"POSIX", Codeset::kNone},
      {"ko_KR.", Codeset::kNone},
      {"", Codeset::kNone},
      {nullptr, Codeset::kNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodesetOf(c.locale), c.codeset)
        << (c.locale ? c.locale : "(null)");
  }
}

// The environment of one case: LC_ALL, LC_CTYPE and LANG, null for unset.
const char* const* g_variables = nullptr;

const char* Lookup(const char* variable) {
  const char* const names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (int i = 0; i < 3; ++i) {
    if (std::strcmp(variable, names[i]) == 0) return g_variables[i];
  }
  return nullptr;
}

TEST(UserLocaleNameTest, TheFirstNonEmptyVariableIsTheLocale) {
  const struct {
    const char* variables[3];
    const char* locale;
  } cases[] = {
      {{nullptr, nullptr, "ko_KR.CP949"}, "ko_KR.CP949"},
      {{nullptr, "ko_KR.eucKR", "C.UTF-8"}, "ko_KR.eucKR"},
      {{"C", "ko_KR.eucKR", "ko_KR.eucKR"}, "C"},  // LC_ALL rules
      {{"", "", "ko_KR.UHC"}, "ko_KR.UHC"},        // empty means unset
      {{"", nullptr, ""}, nullptr},
      {{nullptr, nullptr, nullptr}, nullptr},
  };
  for (const auto& c : cases) {
    g_variables = c.variables;
    const char* const locale = UserLocaleName(Lookup);
    EXPECT_EQ(locale ? std::string(locale) : "(none)",
              c.locale ? std::string(c.locale) : "(none)");
  }
}

// A terminal speaks UTF-8 unless the codeset is Korean legacy; pipes and
// files only when the locale says UTF-8; file names as the terminal.
TEST(EncodingOfTest, EachStreamAndTheFileNames) {
  const struct {
    Codeset codeset;
    bool utf8_terminal;
    bool utf8_streams;
    NameSpelling names;
  } cases[] = {
      {Codeset::kUtf8, true, true, NameSpelling::kUtf8},
      {Codeset::kNone, true, false, NameSpelling::kUtf8},
      {Codeset::kOther, true, false, NameSpelling::kUtf8},
      {Codeset::kKoreanLegacy, false, false, NameSpelling::kCp949},
  };
  for (const auto& c : cases) {
    const UserEncoding encoding = EncodingOf(c.codeset);
    EXPECT_EQ(encoding.utf8_terminal, c.utf8_terminal)
        << static_cast<int>(c.codeset);
    EXPECT_EQ(encoding.utf8_streams, c.utf8_streams)
        << static_cast<int>(c.codeset);
    EXPECT_EQ(encoding.file_names, c.names) << static_cast<int>(c.codeset);
  }
}

// "사원" is BB E7 BF F8 in CP949 and EC 82 AC EC 9B 90 in UTF-8.
TEST(FileNameSpellerTest, Utf8OrTheTypedBytes) {
  const struct {
    NameSpelling spelling;
    const char* typed;
    std::optional<std::string> name;
  } cases[] = {
      {NameSpelling::kUtf8, "사원.txt", "\xEC\x82\xAC\xEC\x9B\x90.txt"},
      {NameSpelling::kUtf8, "dir/a b.txt", "dir/a b.txt"},
      {NameSpelling::kUtf8, "a\xFF.txt", std::nullopt},     // no character
      {NameSpelling::kUtf8, "\xBB\xE7\xBF", std::nullopt},  // cut short
      {NameSpelling::kUtf8, "", ""},
      {NameSpelling::kCp949, "사원.txt", "\xBB\xE7\xBF\xF8.txt"},
      // The typed bytes as they are, once they are CP949 text.
      {NameSpelling::kCp949, "a\xFF.txt", std::nullopt},
      {NameSpelling::kCp949, "\xBB\xE7\xBF", std::nullopt},
      {NameSpelling::kCp949, "x\x80y", std::nullopt},
  };
  for (const auto& c : cases) {
    FileNameSpeller speller;
    char name[64];
    const int error = speller.Spell(c.typed, c.spelling, name, sizeof name);
    EXPECT_EQ(error == 0 ? std::optional<std::string>(name) : std::nullopt,
              c.name)
        << static_cast<int>(c.spelling) << " " << c.typed;
    if (c.name) {
      EXPECT_EQ(error, 0);
    }
  }
  // A name spelt longer than the room for it is too long, not invalid.
  FileNameSpeller speller;
  char name[8];
  for (const NameSpelling spelling :
       {NameSpelling::kUtf8, NameSpelling::kCp949}) {
    EXPECT_EQ(speller.Spell("사원사원.txt", spelling, name, sizeof name),
              ENAMETOOLONG);
    EXPECT_EQ(speller.Spell("abcdefgh", spelling, name, sizeof name),
              ENAMETOOLONG);
    EXPECT_EQ(speller.Spell("abcdefg", spelling, name, sizeof name), 0);
  }
  EXPECT_STREQ(name, "abcdefg");
}

}  // namespace
