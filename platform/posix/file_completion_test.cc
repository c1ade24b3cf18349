/*
 * Checks the completions against a real folder and the shared front against plain lists. SetUp()
 * fills a fresh scratch folder, which serves the whole table of cases, and TearDown() removes it
 * with all it holds. Typed text and expected names both carry that folder's path, and the lists
 * are compared in order, so the sorting is tested as well.
 */
#include "platform/posix/file_completion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Names on disk and typed into the editor are UTF-8, hence the u8 literals.

// A scratch folder holding files whose names test each rule.
class FileCompletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "completion-XXXXXX";
    // mkdtemp() writes the name it made over the X's in `pattern`, so the slash can only be added
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern + "/";
    // The name with bytes 1B and 07 holds control bytes, and B0 A1 is not valid UTF-8, so neither
    // may be offered.
    for (const char* name :
         {u8"2026년 12월 명단.txt", u8"2026년 11월 명단.txt", u8"가.txt",
          u8"각.txt", ".hidden", "\xC3\xA9",  // é: no CP949 character
          "a\x1b]0;t\x07", "\xB0\xA1.txt", "plain.txt"}) {
      Create(name, false);
    }
    Create(u8"총무팀", true);
    Create(u8"총무팀/2026년 12월 명단.txt", false);
  }
  void TearDown() override {
    const std::string remove = "rm -rf '" + folder_ + "'";
    ASSERT_EQ(std::system(remove.c_str()), 0);
  }
  void Create(const std::string& name, bool folder) {
    const std::string path = folder_ + name;
    made_.push_back(path);
    if (folder) {
      ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << name;
    } else {
      std::FILE* file = std::fopen(path.c_str(), "w");
      ASSERT_NE(file, nullptr) << name;
      std::fclose(file);
    }
  }

  std::string folder_;
  std::vector<std::string> made_;
};

TEST_F(FileCompletionTest, NamesAsTheyAreOnDiskThatSurviveCp949) {
  // The lone byte C3 matches the start of é on disk, yet the list is empty because é fails the
  // CP949 check. Sorting goes by bytes, which puts ASCII names before Hangul ones.
  const struct {
    const char* typed;  // after the scratch folder's path
    std::vector<std::string> names;
  } cases[] = {
      {u8"총", {u8"총무팀/"}},
      {u8"총무팀/", {u8"총무팀/2026년 12월 명단.txt"}},
      {"2026", {u8"2026년 11월 명단.txt", u8"2026년 12월 명단.txt"}},
      {u8"2026년 12", {u8"2026년 12월 명단.txt"}},
      {"",
       {u8"2026년 11월 명단.txt", u8"2026년 12월 명단.txt", "plain.txt",
        u8"가.txt", u8"각.txt", u8"총무팀/"}},
      {".", {".hidden"}},
      {"\xC3", {}},
      {"nothing", {}},
      {u8"없는폴더/", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> expected;
    for (const std::string& name : c.names) expected.push_back(folder_ + name);
    EXPECT_EQ(FileNameCompletions(folder_ + c.typed), expected) << c.typed;
  }
}

TEST(SharedFrontTest, EndsBetweenCharacters) {
  // In the last case the whole first name is shared, so there is nothing to step back over.
  const struct {
    std::vector<std::string> names;
    const char* front;
  } cases[] = {
      {{}, ""},
      {{"abc"}, "abc"},
      {{u8"2026년 11월", u8"2026년 12월"}, u8"2026년 1"},
      {{u8"가.txt", u8"각.txt"}, ""},  // EA B0 80 and EA B0 81
      {{u8"x가", u8"x각"}, "x"},
      {{u8"총무팀/", u8"총무팀/a", u8"총무팀/b"}, u8"총무팀/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SharedFront(c.names), c.front) << c.front;
  }
}

}  // namespace
