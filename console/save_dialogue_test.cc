#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/file_save.h"
#include "register/employee_manager.h"
#include "register/memory_store.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_source.h"

namespace {

// A store read from elsewhere, whose table can break off part-way.
class Unreliable : public MemoryStore {
 public:
  bool ReadsMayFail() const override { return true; }
  bool ListAll(TableRows& rows) override {
    return MemoryStore::ListAll(rows) && !failing;
  }
  bool failing = false;
};

class SaveDialogueTest : public ScratchFolderTest {
 protected:
  // What option 5 leaves in table.txt, which held "old".
  std::string Save() {
    { std::ofstream("table.txt") << "old"; }
    PrepareSaves();
    std::stringbuf typed("table.txt\n");
    StreamInput keyboard(typed);
    EmployeeManager manager(store, keyboard, screen, errors);
    manager.SaveEmployees();
    undone = manager.LeftSomethingUndone();
    std::string saved = Contents("table.txt");
    saved.erase(std::remove(saved.begin(), saved.end(), '\r'), saved.end());
    return saved;
  }

  Unreliable store;
  std::ostringstream screen;
  std::ostringstream errors;
  bool undone = false;
};

// Only a table read whole replaces the file.
TEST_F(SaveDialogueTest, ATableReadInPartIsNotSaved) {
  store.Append(std::make_unique<RegularEmployee>("홍길동", "1", "서울",
                                                 Date(2007, 3, 5), 150));
  store.failing = true;
  EXPECT_EQ(Save(), "old");
  EXPECT_TRUE(undone);
  EXPECT_EQ(screen.str(),
            "저장할 파일 이름을 입력하세요 >>파일을 저장하지 못했습니다. \n");
  EXPECT_EQ(errors.str(),
            "employee-manager: cannot save 'table.txt': the register could "
            "not be read\n");

  store.failing = false;
  screen.str("");
  errors.str("");
  std::stringbuf nothing;
  StreamInput no_keys(nothing);
  std::ostringstream table;
  EmployeeManager(store, no_keys, table, table).PrintTable(table);
  EXPECT_EQ(Save(), table.str());
  EXPECT_FALSE(undone);
  EXPECT_EQ(errors.str(), "");
}

}  // namespace
