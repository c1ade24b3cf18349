/*
 * Checks the path from environment variables to codeset, stream encoding and message language with
 * tables of cases. The real environment is not read: two lookup functions take its place and
 * answer from global pointers, which the loops aim at the current case before calling the code
 * under test.
 */
#include "platform/posix/user_locale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(CodesetOfTest, AnyCaseAndPunctuation) {
  // Near misses sit beside the spellings that must agree: "ko_KR.cp-949" loses its hyphen and
  // becomes "cp949", while "ko_KR.EUC-KR2" keeps its digit, becomes "euckr2" and is kOther.
  // "uhc.UTF-8" shows that only the part after the dot counts, and "ko_KR." leaves an empty
  // codeset, hence kNone.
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

// Environment is a plain function pointer and can carry no state, so the case in hand arrives
// through g_variables. That must be set before the first lookup, because its initial null would be
// indexed here.
const char* Lookup(const char* variable) {
  const char* const names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (int i = 0; i < 3; ++i) {
    // One index serves both arrays, so names must keep the order in which the cases list their
    // values.
    if (std::strcmp(variable, names[i]) == 0) return g_variables[i];
  }
  // Any other variable reads as unset.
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
    // Points into this test's local table, so it is valid only until the test returns.
    g_variables = c.variables;
    const char* const locale = UserLocaleName(Lookup);
    // Compared as strings because equal text may sit at different addresses; null becomes "(none)"
    // since a std::string cannot be built from it.
    EXPECT_EQ(locale ? std::string(locale) : "(none)",
              c.locale ? std::string(c.locale) : "(none)");
  }
}

// A terminal speaks UTF-8 unless the codeset is Korean legacy; pipes and
// files only when the locale says UTF-8; file names as the terminal.
TEST(EncodingOfTest, EachStreamAndTheFileNames) {
  // kNone and kOther are the cases where the two flags differ, so they would expose a swap of
  // terminal and streams.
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

// The environment of one case of the messages: LC_ALL, LC_MESSAGES and
// LANG, null for unset; LC_CTYPE is always a Korean codeset, which the
// messages never look at.
const char* const* g_messages_variables = nullptr;

const char* LookupMessages(const char* variable) {
  const char* const names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 3; ++i) {
    if (std::strcmp(variable, names[i]) == 0) return g_messages_variables[i];
  }
  // With the other three unset, a search that consulted LC_CTYPE would find this Korean name and
  // give Korean where the table expects English.
  return std::strcmp(variable, "LC_CTYPE") == 0 ? "ko_KR.CP949" : nullptr;
}

// LC_ALL over LC_MESSAGES over LANG, empty values passed over; Korean for
// the language ko whatever the codeset, English for anything else.
TEST(MessagesLanguageTest, TheMessagesCategoryDecides) {
  // "kok_IN" starts with ko but goes on with a letter, and "KO_KR" fails on case, so both are
  // English. In the case of "", "ko_KR.UTF-8" and "C", the empty LC_ALL is skipped and the search
  // stops at LC_MESSAGES, so LANG is not reached.
  const struct {
    const char* variables[3];
    Language language;
  } cases[] = {
      {{nullptr, nullptr, "ko_KR.UTF-8"}, Language::kKorean},
      {{nullptr, nullptr, "ko_KR.CP949"}, Language::kKorean},
      {{nullptr, nullptr, "ko_KR.eucKR@x"}, Language::kKorean},
      {{nullptr, nullptr, "ko_KR"}, Language::kKorean},
      {{nullptr, nullptr, "ko"}, Language::kKorean},
      {{nullptr, nullptr, "ko.UTF-8"}, Language::kKorean},
      {{nullptr, nullptr, "C"}, Language::kEnglish},
      {{nullptr, nullptr, "C.UTF-8"}, Language::kEnglish},
      {{nullptr, nullptr, "en_US.UTF-8"}, Language::kEnglish},
      {{nullptr, nullptr, "kok_IN.UTF-8"}, Language::kEnglish},  // Konkani
      {{nullptr, nullptr, "KO_KR.UTF-8"}, Language::kEnglish},
      {{nullptr, nullptr, nullptr}, Language::kEnglish},
      {{nullptr, "C", "ko_KR.CP949"}, Language::kEnglish},
      {{nullptr, "ko_KR.UTF-8", "C.UTF-8"}, Language::kKorean},
      {{"C.UTF-8", "ko_KR.UTF-8", "ko_KR.UTF-8"}, Language::kEnglish},
      {{"ko_KR.CP949", "C", "C"}, Language::kKorean},
      {{"", "", "ko_KR.UTF-8"}, Language::kKorean},
      {{"", "ko_KR.UTF-8", "C"}, Language::kKorean},
      {{"", "", ""}, Language::kEnglish},
  };
  for (const auto& c : cases) {
    g_messages_variables = c.variables;
    const char* const locale = UserMessagesLocaleName(LookupMessages);
    // The locale may be null here, when all three are unset or empty; LanguageOf takes that and
    // gives English.
    EXPECT_EQ(LanguageOf(locale), c.language)
        << (c.variables[0] ? c.variables[0] : "(unset)") << " "
        << (c.variables[1] ? c.variables[1] : "(unset)") << " "
        << (c.variables[2] ? c.variables[2] : "(unset)");
  }
}

}  // namespace
