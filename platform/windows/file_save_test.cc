#include "platform/file_save.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr char kKoreanName[] =
    "\xBB\xE7\xBF\xF8 \xB8\xF1\xB7\xCF.txt";  // 사원 목록.txt
constexpr wchar_t kKoreanWide[] = L"\xC0AC\xC6D0 \xBAA9\xB85D.txt";

void WriteTwoLines(std::ostream& out) { out << "[no]\n[ 0] x\n"; }

std::ostringstream unused_out;
std::ostringstream unused_err;
const ConsoleStreams kConsole{unused_out, unused_err};

SaveEnd Save(const char* name,
             const std::function<void(std::ostream&)>& write) {
  return SaveFile(name, NameSpelling::kUtf8, write, kConsole).end;
}

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)),
                     std::istreambuf_iterator<char>());
}

// The names in `folder`, sorted, each followed by a space.
std::string Listing(const fs::path& folder) {
  std::set<std::string> sorted;
  for (const auto& entry : fs::directory_iterator(folder)) {
    sorted.insert(entry.path().filename().u8string());
  }
  std::string names;
  for (const std::string& name : sorted) names += name + " ";
  return names;
}

// Every test saves into an empty folder of its own, the current one.
class FileSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    folder_ = fs::path(::testing::TempDir()) /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  fs::path previous_;
  fs::path folder_;
};

// Typed in CP949, the name reaches the system as UTF-16, whatever the ANSI
// code page (wine's is 1252 here).
TEST_F(FileSaveTest, AKoreanNameIsRightAndLinesEndInCrLf) {
  ASSERT_EQ(Save(kKoreanName, WriteTwoLines), SaveEnd::kReplaced);
  EXPECT_EQ(Contents(folder_ / kKoreanWide), "[no]\r\n[ 0] x\r\n");
  EXPECT_EQ(Listing(folder_), fs::path(kKoreanWide).u8string() + " ");
}

TEST_F(FileSaveTest, ASecondSaveReplacesTheFirstAndLeavesNothingBeside) {
  ASSERT_EQ(Save("table.txt", [](std::ostream& out) { out << "old\n"; }),
            SaveEnd::kReplaced);
  ASSERT_EQ(Save("table.txt", [](std::ostream& out) { out << "new\n"; }),
            SaveEnd::kReplaced);
  EXPECT_EQ(Contents("table.txt"), "new\r\n");
  fs::create_directory("sub");
  ASSERT_EQ(Save("sub/t.txt", WriteTwoLines), SaveEnd::kReplaced);
  ASSERT_EQ(Save("sub\\t.txt", WriteTwoLines), SaveEnd::kReplaced);
  EXPECT_EQ(Listing(folder_ / "sub"), "t.txt ");
  EXPECT_EQ(Listing(folder_), "sub table.txt ");
}

TEST_F(FileSaveTest, AWriteThatFailsHalfwayLeavesThePreviousFile) {
  ASSERT_EQ(Save("table.txt", [](std::ostream& out) { out << "old\n"; }),
            SaveEnd::kReplaced);
  EXPECT_THROW(Save("table.txt",
                    [](std::ostream& out) {
                      out << "half";
                      throw std::runtime_error("no memory");
                    }),
               std::runtime_error);
  EXPECT_EQ(Contents("table.txt"), "old\r\n");
  EXPECT_EQ(Listing(folder_), "table.txt ");
}

TEST_F(FileSaveTest, NamesTheSystemRefusesFailAndWriteNothing) {
  fs::create_directory("folder");
  std::ofstream("locked.txt") << "kept\n";
  SetFileAttributesW(L"locked.txt", FILE_ATTRIBUTE_READONLY);
  // With the folder and its backslash: MAX_PATH characters and one more.
  const std::string long_name(MAX_PATH - folder_.string().size(), 'a');
  const char* const names[] = {
      "nul",
      "NUL.txt",
      "con",
      "Con.log",
      "aux",
      "prn.tar.gz",
      "com1",
      "LPT9.x",
      "com1 .txt",
      "conin$",
      "CONOUT$.txt",
      "nul. .",
      "COM\xA9\xF6.txt",  // COM¹.txt
      "lpt\xA9\xF8",      // lpt³
      "folder\\nul",
      "",
      "a\xB0",
      "no such folder\\x.txt",
      "folder",
      "locked.txt",
      long_name.c_str(),
      long_name.c_str() + 1,
  };
  for (const char* name : names) {
    const SaveResult result =
        SaveFile(name, NameSpelling::kUtf8, WriteTwoLines, kConsole);
    EXPECT_EQ(result.end, SaveEnd::kFailed) << name;
    ASSERT_NE(result.reason, nullptr) << name;
    EXPECT_NE(result.reason[0], '\0') << name;
  }
  EXPECT_EQ(Listing(folder_), "folder locked.txt ");
  EXPECT_EQ(Listing(folder_ / "folder"), "");
  SetFileAttributesW(L"locked.txt", FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(Contents("locked.txt"), "kept\r\n");
  // Just inside the limit, and names that only begin like a device's.
  EXPECT_EQ(Save(long_name.substr(2).c_str(), WriteTwoLines),
            SaveEnd::kReplaced);
  EXPECT_EQ(Save("console.txt", WriteTwoLines), SaveEnd::kReplaced);
  EXPECT_EQ(Save("com10", WriteTwoLines), SaveEnd::kReplaced);
  // A name that is not CP949 is no name at all.
  EXPECT_STREQ(
      SaveFile("a\xB0", NameSpelling::kUtf8, WriteTwoLines, kConsole).reason,
      save_reason::kInvalidName);
}

}  // namespace
