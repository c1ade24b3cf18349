/*
 * Runs the save dialogue on a table.txt that already holds "old", so unchanged contents show that
 * a save was refused. The file, the screen and the error stream are then compared with what the
 * dialogue should leave. A store that can fail on demand drives the path where the table is read
 * before the file is touched, and scripted keyboards drive the question asked before replacing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_save.h"
#include "register/employee_manager.h"
#include "register/memory_store.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_source.h"

namespace {

// A store read from elsewhere, whose table can break off part-way.
class Unreliable : public MemoryStore {
 public:
  // True makes SaveEmployees collect the whole table in memory before it calls SaveFile.
  bool ReadsMayFail() const override { return true; }
  bool ListAll(TableRows& rows) override {
    // The rows are delivered before the failure is reported, so only the return value tells the
    // caller that the table can't be used.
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
    // The manager lasts for one save while the store outlives it, so the undone flag reflects this
    // save alone.
    EmployeeManager manager(store, keyboard, screen, errors);
    manager.SaveEmployees();
    undone = manager.LeftSomethingUndone();
    std::string saved = Contents("table.txt");
    // Windows ends text lines with CR LF; without the CRs the contents compare equal to a table
    // printed in memory.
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
  // Both streams belong to the fixture and would otherwise still hold the first save's output.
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

// With -i at a terminal, only a yes as the quit question takes it replaces
// a file that exists; any other answer, Ctrl-C and the end keep it, and so
// does the question's absence when the answers come from a script.
TEST_F(SaveDialogueTest, AsksBeforeReplacingAtATerminalOnly) {
  struct Case {
    std::vector<TypedStep> typed;
    bool interactive;
    bool replaced;
  };
  // The first typed line names the file and the second answers the question: "yes" replaces, "Yes"
  // does not.
  const Case cases[] = {
      {{{"table.txt\ny\n", InputStop::kEnd}}, true, true},
      {{{"table.txt\nY\n", InputStop::kEnd}}, true, true},
      {{{"table.txt\nyes\n", InputStop::kEnd}}, true, true},
      {{{"table.txt\n예\n", InputStop::kEnd}}, true, true},
      {{{"table.txt\nㅛ\n", InputStop::kEnd}}, true, true},
      {{{"table.txt\nn\n", InputStop::kEnd}}, true, false},
      {{{"table.txt\nYes\n", InputStop::kEnd}}, true, false},
      {{{"table.txt\nyess\n", InputStop::kEnd}}, true, false},
      {{{"table.txt\n y\n", InputStop::kEnd}}, true, false},
      {{{"table.txt\n\n", InputStop::kEnd}}, true, false},
      {{{"table.txt\n", InputStop::kInterrupted}}, true, false},
      {{{"table.txt\n", InputStop::kCancelled}}, true, false},
      {{{"table.txt\n", InputStop::kEnd}}, true, false},
      {{{"table.txt\n", InputStop::kEnd}}, false, true},
  };
  constexpr char kQuestion[] =
      "같은 이름의 파일이 이미 있습니다. 바꾸시겠습니까? (y/n) ";
  PrepareSaves();
  for (const Case& c : cases) {
    { std::ofstream("table.txt") << "old"; }
    ScriptedSource keyboard(c.typed, 4096, c.interactive);
    std::ostringstream out;
    EmployeeManager manager(store, keyboard, out, errors);
    manager.AskBeforeLoss();
    manager.SaveEmployees();
    const std::string& typed = c.typed.front().text;
    // Even with no employees the table has its heading line, so a replaced file differs from
    // "old".
    EXPECT_EQ(Contents("table.txt") != "old", c.replaced) << typed;
    EXPECT_EQ(out.str().find(kQuestion) != std::string::npos, c.interactive)
        << typed;
  }
  // Declining returns before any failure is told.
  EXPECT_EQ(errors.str(), "");
}

}  // namespace
