// Each dialogue is run with one of its allocations failing, for every one it
// makes: the failure must be told, leave the register exactly as it was, and
// give the menu back. A save makes none at all once saves are prepared, as
// they are at start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

#include "platform/file_save.h"
#include "register/employee_manager.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/scripted_source.h"

namespace {

constexpr char kOutOfMemory[] = "메모리가 부족하여 처리하지 못했습니다. \n";

// A screen that never allocates, so the failure lands in the dialogue.
class FixedScreen : public std::streambuf {
 public:
  FixedScreen() { setp(bytes_, bytes_ + sizeof bytes_); }
  std::string Text() const { return std::string(pbase(), pptr()); }

 private:
  char bytes_[1 << 16];
};

std::string Table(const EmployeeManager& manager) {
  std::ostringstream out;
  manager.PrintTable(out);
  return out.str() + std::to_string(manager.Rates().dailyWage) + " " +
         std::to_string(manager.Rates().commissionRate);
}

std::string FolderListing(const std::filesystem::path& folder) {
  std::string names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names += entry.path().filename().string() + " ";
  }
  return names;
}

TEST(OutOfMemoryTest, EveryDialogueSurvivesEachFailedAllocation) {
  const struct {
    const char* what;
    std::string typed;
    bool changes;  // whether the dialogue, run through, changes the register
    // Whether it allocates at all: short texts and the register's own
    // storage need no memory to search, change a figure or delete.
    bool allocates;
  } sessions[] = {
      {"add regular", "1\n1\n새사원\n123\n서울 종로구\n2007 3 5\n150\n", true,
       true},
      {"add temporary", "1\n2\n임시\n1\n부산\n2008 1 2\n20\n", true, true},
      {"add sales", "1\n3\n판매\n1\n대구\n2009 1 1\n100\n3\n", true, true},
      {"search", "2\n홍길동\n", false, false},
      {"change address", "3\n홍길동\n1\n제주특별자치도 제주시\n", true, true},
      {"change days", "3\n김\n2\n30\n", true, false},
      {"delete", "6\n김\n", true, false},
  };
  for (const auto& session : sessions) {
    bool failed_somewhere = false;
    for (long failing = 0;; ++failing) {
      ASSERT_LT(failing, 1000) << session.what << ": never ran through";
      std::stringbuf typed(session.typed + "4\n");
      StreamInput keyboard(typed);
      FixedScreen screen_buffer;
      std::ostream screen(&screen_buffer);
      EmployeeManager manager(keyboard, screen, screen);
      manager.Append(std::make_unique<RegularEmployee>("홍길동", "1", "서울",
                                                       Date(2007, 3, 5), 150));
      manager.Append(std::make_unique<TemporaryEmployee>("김", "2", "부산",
                                                         Date(2008, 1, 1), 20));
      const std::string before = Table(manager);

      FailAllocation(failing);
      manager.Run();
      FailAllocation(-1);

      const std::string shown = screen_buffer.Text();
      if (shown.find(kOutOfMemory) == std::string::npos) {
        // The failing allocation came after the session: it ran through.
        EXPECT_EQ(Table(manager) != before, session.changes) << session.what;
        EXPECT_FALSE(manager.LeftSomethingUndone()) << session.what;
        break;
      }
      failed_somewhere = true;
      EXPECT_EQ(Table(manager), before)
          << session.what << ", allocation " << failing;
      EXPECT_TRUE(manager.LeftSomethingUndone())
          << session.what << ", allocation " << failing;
      // The menu came back.
      EXPECT_NE(shown.find("아래의 메뉴에서", shown.find(kOutOfMemory)),
                std::string::npos)
          << session.what << ", allocation " << failing;
    }
    EXPECT_EQ(failed_somewhere, session.allocates)
        << session.what
        << (session.allocates ? " allocates nothing" : " allocates");
  }
}

// The register can be saved whenever the disk has room, however little
// memory is left: the save dialogue, the save and the table take nothing.
TEST(OutOfMemoryTest, ASaveAllocatesNothing) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / "out_of_memory_saves";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path saved = folder / "table.txt";
  PrepareSaves();
  for (int save = 0; save < 2; ++save) {  // a new file, then a replaced one
    std::stringbuf typed(saved.string() + "\n");
    StreamInput keyboard(typed);
    FixedScreen screen_buffer;
    std::ostream screen(&screen_buffer);
    EmployeeManager manager(keyboard, screen, screen);
    manager.Append(std::make_unique<RegularEmployee>("홍길동", "1", "서울",
                                                     Date(2007, 3, 5), 150));
    std::ostringstream expected;
    manager.PrintTable(expected);
    const long before = AllocationCount();
    manager.SaveEmployees();
    EXPECT_EQ(AllocationCount() - before, 0) << save;
    EXPECT_FALSE(manager.HasUnsavedChanges()) << save;
    {
      // Closed before the folder goes: Windows removes no open file.
      std::ifstream file(saved, std::ios::binary);
      std::string written((std::istreambuf_iterator<char>(file)),
                          std::istreambuf_iterator<char>());
      // Windows writes its text files' line ends as CR LF.
      written.erase(std::remove(written.begin(), written.end(), '\r'),
                    written.end());
      EXPECT_EQ(written, expected.str()) << save;
    }
    EXPECT_EQ(FolderListing(folder), "table.txt ") << save;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
