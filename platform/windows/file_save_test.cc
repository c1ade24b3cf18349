#include "platform/file_save.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/messages.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr char kKoreanName[] =
    "\xBB\xE7\xBF\xF8 \xB8\xF1\xB7\xCF.txt";  // 사원 목록.txt
constexpr wchar_t kKoreanWide[] = L"\xC0AC\xC6D0 \xBAA9\xB85D.txt";

void WriteTwoLines(std::ostream& out) { out << "[no]\n[ 0] x\n"; }

std::ostringstream unused_out;
std::ostringstream unused_err;
const ConsoleStreams kConsole{unused_out, unused_err};

SaveResult SaveWithReason(const char* name,
                          const std::function<void(std::ostream&)>& write) {
  return SaveFile(name, NameSpelling::kUtf8, write, kConsole);
}

SaveEnd Save(const char* name,
             const std::function<void(std::ostream&)>& write) {
  return SaveFile(name, NameSpelling::kUtf8, write, kConsole).end;
}

// Every test saves into an empty folder of its own, the current one.
class FileSaveTest : public ScratchFolderTest {};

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
      Text(Message::kInvalidName));
}

// A name with a character the system refuses anywhere in a name is not a
// valid file name, as the reason says; a missing folder is still missing.
// Nothing of the save is left beside.
TEST_F(FileSaveTest, ANameTheSystemRefusesIsNotAValidFileName) {
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"a<b.txt", Text(Message::kInvalidName)},
      {"a>b.txt", Text(Message::kInvalidName)},
      {"a|b.txt", Text(Message::kInvalidName)},
      {"a\"b.txt", Text(Message::kInvalidName)},
      {"a?b.txt", Text(Message::kInvalidName)},
      {"a*b.txt", Text(Message::kInvalidName)},
      {"no such folder\\x.txt", "No such file or directory"},
  };
  for (const auto& c : cases) {
    const SaveResult result = SaveWithReason(c.name, WriteTwoLines);
    EXPECT_EQ(result.end, SaveEnd::kFailed) << c.name;
    EXPECT_STREQ(result.reason, c.reason) << c.name;
  }
  EXPECT_EQ(Listing(folder_), "");
}

// A name given with the \\?\ prefix is saved under that name, as one
// without it is: the prefix is not put in front a second time.
TEST_F(FileSaveTest, ANameWithTheLongPrefixIsSaved) {
  const std::string name =
      "\\\\?\\" + (folder_ / "table.txt").make_preferred().string();
  for (int save = 0; save < 2; ++save) {
    ASSERT_EQ(Save(name.c_str(), WriteTwoLines), SaveEnd::kReplaced) << save;
  }
  EXPECT_EQ(Contents("table.txt"), "[no]\r\n[ 0] x\r\n");
  EXPECT_EQ(Listing(folder_), "table.txt ");
}

// wine keeps neither the temporary attribute nor, when a file is
// replaced, the old one's attributes and creation time, and it lets a file
// marked for deletion be opened; those rules are checked on Windows only.
bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") !=
         nullptr;
}

// What a save's own new file in `folder` looks like while it is written.
struct NewFile {
  int count = 0;
  DWORD attributes = 0;
  bool opened = false;
};

NewFile LookAtNewFile(const fs::path& folder) {
  NewFile seen;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().u8string().rfind(".em", 0) != 0) continue;
    ++seen.count;
    seen.attributes = GetFileAttributesW(entry.path().c_str());
    const HANDLE opened =
        CreateFileW(entry.path().c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    seen.opened = opened != INVALID_HANDLE_VALUE;
    if (seen.opened) CloseHandle(opened);
  }
  return seen;
}

// While it is written the new file is hidden, temporary and beside the
// target's full path, also for a name relative to a drive's current folder,
// and marked for deletion, so no one else may open it and it goes when its
// one handle closes, however the program ends. The saved file is neither
// hidden nor temporary, and nothing else is left.
TEST_F(FileSaveTest, TheNewFileIsHiddenBesideTheTargetUntilComplete) {
  const std::string drive_relative =
      folder_.string().substr(0, 2) + "table.txt";  // e.g. C:table.txt
  for (const std::string& name : {std::string("table.txt"), drive_relative}) {
    NewFile seen;
    ASSERT_EQ(Save(name.c_str(),
                   [&](std::ostream& out) {
                     seen = LookAtNewFile(folder_);
                     out << "x\n";
                   }),
              SaveEnd::kReplaced)
        << name;
    EXPECT_EQ(seen.count, 1) << name;
    // wine lets a file marked for deletion be opened (and removes it at the
    // end of the run all the same).
    if (!UnderWine()) {
      EXPECT_FALSE(seen.opened) << name;
    }
    EXPECT_NE(seen.attributes & FILE_ATTRIBUTE_HIDDEN, 0u) << name;
    if (!UnderWine()) {
      EXPECT_NE(seen.attributes & FILE_ATTRIBUTE_TEMPORARY, 0u) << name;
    }
    EXPECT_EQ(GetFileAttributesW(L"table.txt") &
                  (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY),
              0u);
    EXPECT_EQ(Listing(folder_), "table.txt ");
  }
}

// A target whose full path fits MAX_PATH is saved though its folder is so
// deep that the new file's name beside it does not fit.
TEST_F(FileSaveTest, ADeepTargetThatFitsIsSaved) {
  fs::path deep = folder_;
  while (deep.string().size() < MAX_PATH - 20) deep /= "ddddddddd";
  fs::create_directories(deep);
  const std::string name =
      (deep / std::string(MAX_PATH - 2 - deep.string().size(), 'n')).string();
  ASSERT_EQ(name.size(), static_cast<std::size_t>(MAX_PATH - 1));
  EXPECT_EQ(Save(name.c_str(), WriteTwoLines), SaveEnd::kReplaced);
  EXPECT_EQ(Contents(name), "[no]\r\n[ 0] x\r\n");
  EXPECT_EQ(Save(name.c_str(), WriteTwoLines), SaveEnd::kReplaced);
  EXPECT_EQ(Listing(deep), fs::path(name).filename().string() + " ");
}

// The replaced file's attributes and creation time are the old file's.
TEST_F(FileSaveTest, AReplacedFileKeepsItsAttributesAndCreationTime) {
  if (UnderWine()) GTEST_SKIP() << "wine keeps neither";
  ASSERT_EQ(Save("table.txt", WriteTwoLines), SaveEnd::kReplaced);
  ASSERT_TRUE(SetFileAttributesW(L"table.txt", FILE_ATTRIBUTE_HIDDEN));
  FILETIME created{};
  {
    const HANDLE file =
        CreateFileW(L"table.txt", FILE_WRITE_ATTRIBUTES, 0, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SYSTEMTIME when{2001, 2, 0, 3, 4, 5, 6, 0};
    SystemTimeToFileTime(&when, &created);
    EXPECT_TRUE(SetFileTime(file, &created, nullptr, nullptr));
    CloseHandle(file);
  }
  ASSERT_EQ(Save("table.txt", [](std::ostream& out) { out << "new\n"; }),
            SaveEnd::kReplaced);
  EXPECT_EQ(Contents("table.txt"), "new\r\n");
  EXPECT_NE(GetFileAttributesW(L"table.txt") & FILE_ATTRIBUTE_HIDDEN, 0u);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExW(L"table.txt", GetFileExInfoStandard, &data));
  EXPECT_EQ(CompareFileTime(&data.ftCreationTime, &created), 0);
  SetFileAttributesW(L"table.txt", FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(Listing(folder_), "table.txt ");
}

// Another program holding the target open without delete sharing, as a
// scanner or Excel does: a moment is waited out, a long hold fails the save
// with its reason and leaves the old file.
TEST_F(FileSaveTest, ATargetHeldOpenIsTriedAgainForASecond) {
  for (const int held_ms : {300, 3000}) {
    ASSERT_EQ(Save("table.txt", [](std::ostream& out) { out << "old\n"; }),
              SaveEnd::kReplaced);
    const HANDLE held =
        CreateFileW(L"table.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread holder([held, held_ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(held_ms));
      CloseHandle(held);
    });
    const SaveResult result =
        SaveWithReason("table.txt", [](std::ostream& out) { out << "new\n"; });
    holder.join();
    if (held_ms < 1000) {
      EXPECT_EQ(result.end, SaveEnd::kReplaced);
      EXPECT_EQ(Contents("table.txt"), "new\r\n");
    } else {
      EXPECT_EQ(result.end, SaveEnd::kFailed);
      EXPECT_STREQ(result.reason, "still in use by another program");
      EXPECT_EQ(Contents("table.txt"), "old\r\n");
    }
    EXPECT_EQ(Listing(folder_), "table.txt ") << held_ms;
  }
}

// While a held target is tried again, the new file is hidden: it is shown
// only for each try. It is looked at once the save has closed it (until
// then it cannot be opened without sharing the save's writing), and the
// target is let go as soon as the new file is seen hidden.
TEST_F(FileSaveTest, TheNewFileStaysHiddenWhileTheTargetIsHeld) {
  ASSERT_EQ(Save("table.txt", [](std::ostream& out) { out << "old\n"; }),
            SaveEnd::kReplaced);
  const HANDLE held =
      CreateFileW(L"table.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::atomic<bool> saved{false};
  bool seen_hidden = false;
  std::thread watcher([&] {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!seen_hidden && !saved &&
           std::chrono::steady_clock::now() < deadline) {
      for (const auto& entry : fs::directory_iterator(folder_)) {
        if (entry.path().filename().u8string().rfind(".em", 0) != 0) continue;
        const HANDLE closed = CreateFileW(entry.path().c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, 0, nullptr);
        if (closed == INVALID_HANDLE_VALUE) continue;
        BY_HANDLE_FILE_INFORMATION information{};
        seen_hidden = GetFileInformationByHandle(closed, &information) &&
                      (information.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
        CloseHandle(closed);
      }
    }
    CloseHandle(held);
  });
  const SaveResult result =
      SaveWithReason("table.txt", [](std::ostream& out) { out << "new\n"; });
  saved = true;
  watcher.join();
  EXPECT_TRUE(seen_hidden);
  EXPECT_EQ(result.end, SaveEnd::kReplaced);
  EXPECT_EQ(Contents("table.txt"), "new\r\n");
  EXPECT_EQ(GetFileAttributesW(L"table.txt") & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(Listing(folder_), "table.txt ");
}

}  // namespace
