#include "platform/posix/user_locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_names.h"

namespace {

TEST(NamesKoreanLegacyCodesetTest, AnyCaseAndPunctuation) {
  const struct {
    const char* locale;
    bool legacy;
  } cases[] = {
      {"ko_KR.EUC-KR", true},
      {"ko_KR.eucKR", true},
      {"ko_KR.euckr", true},
      {"ko_KR.CP949", true},
      {"ko_KR.cp-949", true},
      {"ko_KR.UHC", true},
      {"EUC_KR", true},
      {"ko_KR.eucKR@x", true},
      {"ko_KR.UTF-8", false},
      {"ko_KR", false},
      {"C", false},
      {"POSIX", false},
      {"C.UTF-8", false},
      {"en_US.ISO-8859-1", false},
      {"ko_KR.EUC-KR2", false},
      {"uhc.UTF-8", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamesKoreanLegacyCodeset(c.locale), c.legacy)
        << (c.locale ? c.locale : "(null)");
  }
}

// Sets the locale variables for one test and puts them back afterwards.
class LocaleEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_.push_back(value == nullptr ? std::nullopt
                                        : std::optional<std::string>(value));
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }
  // Sets LC_ALL, LC_CTYPE and LANG; null unsets one.
  static void Set(const char* lc_all, const char* lc_ctype, const char* lang) {
    const char* values[] = {lc_all, lc_ctype, lang};
    for (std::size_t i = 0; i < 3; ++i) {
      if (values[i] != nullptr) {
        setenv(kVariables[i], values[i], 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(LocaleEnvironmentTest, TheFirstNonEmptyVariableIsTheLocale) {
  const struct {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool legacy;
  } cases[] = {
      {nullptr, nullptr, "ko_KR.CP949", true},  // named is enough
      {nullptr, "ko_KR.eucKR", "C.UTF-8", true},
      {"C", "ko_KR.eucKR", "ko_KR.eucKR", false},  // LC_ALL rules
      {"", "", "ko_KR.UHC", true},                 // empty means unset
      {nullptr, nullptr, "C", false},
      {nullptr, nullptr, nullptr, false},
      {"ko_KR.UTF-8", nullptr, "ko_KR.EUC-KR", false},
  };
  for (const auto& c : cases) {
    Set(c.lc_all, c.lc_ctype, c.lang);
    EXPECT_EQ(UserLocaleIsKoreanLegacy(), c.legacy)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-")
        << " " << (c.lang ? c.lang : "-");
  }
}

// "사원" is BB E7 BF F8 in CP949 and EC 82 AC EC 9B 90 in UTF-8.
TEST_F(LocaleEnvironmentTest, FileNamesAreUtf8UnlessTheLocaleIsKoreanLegacy) {
  const struct {
    const char* lang;
    const char* typed;
    std::optional<std::string> name;
  } cases[] = {
      {"C", "사원.txt", "\xEC\x82\xAC\xEC\x9B\x90.txt"},
      {nullptr, "사원.txt", "\xEC\x82\xAC\xEC\x9B\x90.txt"},
      {"C.UTF-8", "dir/a b.txt", "dir/a b.txt"},
      {"C.UTF-8", "a\xFF.txt", std::nullopt},     // no CP949 character
      {"C.UTF-8", "\xBB\xE7\xBF", std::nullopt},  // cut short
      {"ko_KR.eucKR", "사원.txt", "\xBB\xE7\xBF\xF8.txt"},
      {"ko_KR.CP949", "a\xFF.txt", "a\xFF.txt"},  // bytes as they are
      {"C", "", ""},
  };
  for (const auto& c : cases) {
    Set(nullptr, nullptr, c.lang);
    EXPECT_EQ(FileSystemName(c.typed), c.name)
        << (c.lang ? c.lang : "-") << " " << c.typed;
  }
}

}  // namespace
