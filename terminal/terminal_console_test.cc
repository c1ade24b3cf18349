/*
 * Checks how a locale name or the environment is judged to be UTF-8, and which console streams
 * then get a converter. Each test walks a table of cases and prints the case's inputs on a
 * mismatch. The locale test changes the process's real environment, so its fixture clears the
 * variables first.
 */
#include "terminal/terminal_console.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets the locale variables for one test and puts them back afterwards.
class LocaleEnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // Nullopt keeps an unset variable apart from an empty one, so TearDown can unset it again.
      saved_.push_back(value == nullptr ? std::nullopt
                                        : std::optional<std::string>(value));
      unsetenv(name);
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
  // The order is shared: saved_ is filled by this index, and the locale test pairs it with lc_all,
  // lc_ctype and lang.
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

TEST(NamesUtf8Test, AnyCaseAndSpelling) {
  const struct {
    const char* text;
    bool utf8;
  } cases[] = {
      {"UTF-8", true},         {"utf8", true},      {"ko_KR.UTF-8", true},
      {"en_US.Utf8", true},    {"C", false},        {"ANSI_X3.4-1968", false},
      {"ko_KR.EUC-KR", false}, {"CP949", false},    {"", false},
      {nullptr, false},
  };
  for (const auto& c : cases) {
    // Streaming a null char pointer is undefined, so the null case needs printable text.
    EXPECT_EQ(NamesUtf8(c.text), c.utf8) << (c.text ? c.text : "(null)");
  }
}

TEST_F(LocaleEnvironmentTest, DecidesByTheLocaleOrItsName) {
  // Empty strings count as unset, so LANG decides the row that has two of them.
  const struct {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    bool utf8;
  } cases[] = {
      {nullptr, nullptr, "C.UTF-8", true},          // installed
      {nullptr, nullptr, "ko_KR.UTF-8", true},      // missing, named UTF-8
      {nullptr, "xx_YY.utf8", "C", true},           // missing; LC_CTYPE first
      {"C", nullptr, "C.UTF-8", false},             // LC_ALL rules
      {nullptr, nullptr, "C", false},
      {nullptr, nullptr, "POSIX", false},
      {nullptr, nullptr, "ko_KR.EUC-KR", false},    // missing, not UTF-8
      {"", "", "ko_KR.CP949", false},
      {nullptr, nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    // A null field leaves its variable alone below, so the previous case's value must be cleared
    // first.
    for (std::size_t i = 0; i < 3; ++i) unsetenv(kVariables[i]);
    const char* values[] = {c.lc_all, c.lc_ctype, c.lang};
    for (std::size_t i = 0; i < 3; ++i) {
      if (values[i] != nullptr) setenv(kVariables[i], values[i], 1);
    }
    EXPECT_EQ(UserLocaleIsUtf8(), c.utf8)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-")
        << " " << (c.lang ? c.lang : "-");
    // The call switches LC_CTYPE to the user's locale to read its codeset; a program starts in
    // "C", so finding "C" here shows it was put back.
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
  }
}

// Only a terminal under a UTF-8 locale is converted, each direction on its
// own.
TEST(TerminalConsoleTest, ConvertsEachTerminalStreamUnderUtf8) {
  const struct {
    ConsoleFacts facts;
    bool converts_input;
    bool converts_output;
  } cases[] = {
      {{true, true, true}, true, true},
      {{true, false, true}, true, false},
      {{false, true, true}, false, true},
      {{false, false, true}, false, false},
      {{true, true, false}, false, false},
  };
  for (const auto& c : cases) {
    std::stringbuf typed("x");
    StreamInput in(typed);
    std::stringbuf out;
    TerminalConsole console(in, out, c.facts);
    const std::string what = std::to_string(c.facts.input_is_terminal) +
                             std::to_string(c.facts.output_is_terminal) +
                             std::to_string(c.facts.utf8_locale);
    EXPECT_EQ(console.ConvertsInput(), c.converts_input) << what;
    EXPECT_EQ(console.ConvertsOutput(), c.converts_output) << what;
    // Without a converter the console hands back the very object it was given. The converting rows
    // need a system that can convert, since a converter that does not open is dropped for the
    // plain stream.
    EXPECT_EQ(&console.input() == &in, !c.converts_input) << what;
    EXPECT_EQ(&console.output() == &out, !c.converts_output) << what;
  }
}

}  // namespace
