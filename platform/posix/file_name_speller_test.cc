#include "platform/posix/file_name_speller.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

namespace {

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
