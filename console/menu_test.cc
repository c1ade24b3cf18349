// The menu loop at a terminal, in-process: what Ctrl-C, Ctrl-D and q do, and
// the question before unsaved changes are lost. Each case is a script of
// typed steps and the exact output it must give.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "register/employee_manager.h"
#include "tests/support/scripted_source.h"

namespace {

const std::string kBanner = "\n 사원(급여)관리 프로그램 Version 1.1\n";
const std::string kMenu =
    "\n아래의 메뉴에서 원하는 기능을 선택하세요? \n \n 1. 사원 추가\n"
    " 2. 사원 검색(이름)\n 3. 사원 정보수정(주소, 기본급여)\n"
    " 4. 전체 사원 출력\n 5. 전체 사원 파일 출력\n 6. 사원 삭제\n"
    " q. 종료 \n \n >> ";
const std::string kQuestion =
    "저장하지 않은 변경 내용이 있습니다. 그래도 종료하시겠습니까? (y/n) ";
const std::string kClosing = "프로그램을 종료합니다. \n";
const std::string kKind =
    "직원의 종류를 입력하세요(1=일반직, 2=임시직, 3=세일즈) :";
const std::string kName = "직원의 정보를 입력하세요 \n이름: ";

constexpr InputStop kCtrlC = InputStop::kInterrupted;
constexpr InputStop kCtrlD = InputStop::kCancelled;
constexpr InputStop kEnd = InputStop::kEnd;

struct Case {
  const char* what;
  std::vector<TypedStep> typed;
  bool saved;  // the one employee already there was saved
  std::string written;
  int count;  // employees at the end
};

// The employees the register's table lists.
int Rows(const EmployeeManager& manager) {
  std::ostringstream table;
  manager.PrintTable(table);
  const std::string text = table.str();
  return static_cast<int>(std::count(text.begin(), text.end(), '\n')) - 1;
}

class MenuAtTerminalTest : public ::testing::Test {
 protected:
  // Runs the menu on one employee, reading `c.typed` a line per read.
  void Check(const Case& c, bool interactive = true) {
    ScriptedSource keyboard(c.typed, 4096, interactive);
    std::ostringstream screen;
    EmployeeManager manager(keyboard, screen, screen);
    manager.Append(std::make_unique<RegularEmployee>("홍길동", "1", "서울",
                                                     Date(2007, 3, 5), 150));
    if (c.saved) manager.MarkSaved();
    EXPECT_EQ(manager.Run(), 0) << c.what;
    EXPECT_EQ(screen.str(), kBanner + c.written) << c.what;
    EXPECT_EQ(Rows(manager), c.count) << c.what;
    // The menu forgets a Ctrl-C that came while a table was listed.
    EXPECT_GE(keyboard.forgotten_interrupts, 1) << c.what;
  }
};

TEST_F(MenuAtTerminalTest, CtrlCAndCtrlDGoBackOrQuit) {
  const Case cases[] = {
      {"Ctrl-C at the menu asks again, Ctrl-D quits",
       {{"", kCtrlC}, {"", kCtrlC}, {"", kCtrlD}},
       true,
       kMenu + kMenu + kMenu + "\n" + kClosing,
       1},
      {"Ctrl-D in a dialogue abandons it",
       {{"1\n1\n김", kCtrlD}, {"4\n", kCtrlD}},
       true,
       kMenu + kKind + kName + "\n" + kMenu +
           "[no] [종류] [이름] [  주민번호  ] [      주     소      ] "
           "[ 입사일 ] [ 급여액 ]\n"
           "[ 0] 일반직 홍길동 1              서울                     "
           "2007.3 .5    150만원\n" +
           kMenu + "\n" + kClosing,
       1},
      {"Ctrl-C in a dialogue abandons it; the next one works",
       {{"6\n", kCtrlC}, {"6\n홍길동\n", kCtrlD}},
       false,
       kMenu + "삭제할 사원이름을 입력하세요 >> \n" + kMenu +
           "삭제할 사원이름을 입력하세요 >> 홍길동의 정보가 삭제되었습니다. "
           "\n" +
           kMenu + "\n" + kQuestion + "\n" + kClosing,
       0},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(MenuAtTerminalTest, UnsavedChangesAreAskedAboutOnce) {
  const Case cases[] = {
      {"q asks; n goes back; q and y quit",
       {{"q\nn\nq\ny\n", kEnd}},
       false,
       kMenu + kQuestion + kMenu + kQuestion + kClosing,
       1},
      {"Ctrl-D asks; a second Ctrl-D quits",
       {{"", kCtrlD}, {"", kCtrlD}},
       false,
       kMenu + "\n" + kQuestion + "\n" + kClosing,
       1},
      {"Ctrl-C at the question goes back",
       {{"q\n", kCtrlC}, {"q\ny\n", kEnd}},
       false,
       kMenu + kQuestion + "\n" + kMenu + kQuestion + kClosing,
       1},
      {"after a save, q quits at once",
       {{"q\n", kEnd}},
       true,
       kMenu + kClosing,
       1},
      {"after a save, Ctrl-D quits at once",
       {{"", kCtrlD}},
       true,
       kMenu + "\n" + kClosing,
       1},
      {"the end of input quits at once",
       {{"", kEnd}},
       false,
       kMenu + kClosing,
       1},
  };
  for (const Case& c : cases) Check(c);
}

// y, Y, yes, 예 and ㅛ (the y key with the Hangul keyboard on) quit; any
// other answer goes back to the menu.
TEST_F(MenuAtTerminalTest, OnlyAYesQuits) {
  const std::string quit = kMenu + kQuestion + kClosing;
  for (const char* yes : {"y", "Y", "yes", "예", "ㅛ"}) {
    std::string typed = "q\n";
    typed.append(yes).append("\n");
    Check({yes, {{typed, kEnd}}, false, quit, 1});
  }
  const std::string back_then_quit = kMenu + kQuestion + quit;
  for (const char* other :
       {"n", "", "yes!", "yess", "ye", "예예", "ㅛㅛ", " y", "yy", "아니오"}) {
    std::string typed = "q\n";
    typed.append(other).append("\nq\ny\n");
    Check({other, {{typed, kEnd}}, false, back_then_quit, 1});
  }
}

// With the output going to a file, the question and the line end after a
// Ctrl-C at it go to the terminal, and the file gets neither.
TEST_F(MenuAtTerminalTest, TheQuestionGoesWhereThePersonSeesIt) {
  ScriptedSource keyboard({{"q\n", kCtrlC}, {"q\ny\n", kEnd}}, 4096, true);
  std::ostringstream file;
  std::ostringstream terminal;
  EmployeeManager manager(keyboard, file, file);
  manager.AskQuestionsOn(terminal);
  manager.Append(std::make_unique<RegularEmployee>("홍길동", "1", "서울",
                                                   Date(2007, 3, 5), 150));
  EXPECT_EQ(manager.Run(), 0);
  EXPECT_EQ(file.str(), kBanner + kMenu + kMenu + kClosing);
  EXPECT_EQ(terminal.str(), kQuestion + "\n" + kQuestion);
}

// A script means what it types: no question, whatever is unsaved.
TEST_F(MenuAtTerminalTest, ScriptsAreNeverAsked) {
  Check({"q", {{"q\nn\n", kEnd}}, false, kMenu + kClosing, 1}, false);
}

// What a script's exit status is made of: a question left without its
// answer because the input ended or failed, or a failed save. An answer the
// user took back at a terminal is not undone.
TEST(LeftUndoneTest, OnlyWhatTheInputAskedAndDidNotGet) {
  const struct {
    const char* what;
    std::vector<TypedStep> typed;
    bool interactive;
    bool undone;
  } cases[] = {
      {"the end inside the add dialogue", {{"1\n1\n김\n", kEnd}}, false, true},
      {"a last answer without its line break",
       {{"1\n1\n김\n1\n서울\n2007 3 5\n150", kEnd}},
       false,
       false},
      {"the end after a bad number", {{"1\nx\n", kEnd}}, false, true},
      {"the end where a search asks", {{"2\n", kEnd}}, false, true},
      {"the end inside the change dialogue",
       {{"3\n홍길동\n", kEnd}},
       false,
       true},
      {"a read error inside a dialogue",
       {{"6\n", InputStop::kError}},
       false,
       true},
      {"a failed save", {{"5\nno such folder/x.txt\nq\n", kEnd}}, false, true},
      {"the end at the menu", {{"4\n2\n홍길동\n", kEnd}}, false, false},
      {"Ctrl-D and Ctrl-C inside dialogues",
       {{"1\n1\n김", kCtrlD}, {"2\n", kCtrlC}, {"q\ny\n", kEnd}},
       true,
       false},
  };
  for (const auto& c : cases) {
    ScriptedSource keyboard(c.typed, 4096, c.interactive);
    std::ostringstream screen;
    EmployeeManager manager(keyboard, screen, screen);
    manager.Append(std::make_unique<RegularEmployee>("홍길동", "1", "서울",
                                                     Date(2007, 3, 5), 150));
    manager.Run();
    EXPECT_EQ(manager.LeftSomethingUndone(), c.undone) << c.what;
  }
}

// A register kept in a file has nothing unsaved: q at a terminal quits.
TEST(UnsavedChangesTest, AKeptRegisterAsksNothing) {
  struct Kept : MemoryStore {
    bool KeepsChanges() const override { return true; }
  } kept;
  ScriptedSource keyboard({{"q\n", kEnd}}, 4096, true);
  std::ostringstream screen;
  EmployeeManager manager(kept, keyboard, screen, screen);
  manager.Append(std::make_unique<RegularEmployee>("홍길동", "1", "서울",
                                                   Date(2007, 3, 5), 150));
  ASSERT_TRUE(manager.HasUnsavedChanges());
  EXPECT_EQ(manager.Run(), 0);
  EXPECT_EQ(screen.str(), kBanner + kMenu + kClosing);
}

TEST(UnsavedChangesTest, EveryChangeIsUnsavedUntilMarkedSaved) {
  std::stringbuf typed;
  StreamInput keyboard(typed);
  std::ostringstream screen;
  EmployeeManager manager(keyboard, screen, screen);
  EXPECT_FALSE(manager.HasUnsavedChanges());
  using Change = void (*)(EmployeeManager&);
  const Change changes[] = {
      [](EmployeeManager& m) {
        m.Append(std::make_unique<SalesEmployee>("박", "3", "대구",
                                                 Date(2009, 1, 1), 100, 3));
      },
      [](EmployeeManager& m) { m.SetAddressAt(*m.FindByName("박"), "부산"); },
      [](EmployeeManager& m) { m.SetSalaryAt(*m.FindByName("박"), 200); },
      [](EmployeeManager& m) { m.SetSalesVolumeAt(*m.FindByName("박"), 5); },
      [](EmployeeManager& m) { m.SetCommissionRate(2); },
      [](EmployeeManager& m) { m.SetDailyWage(3); },
      [](EmployeeManager& m) { m.RemoveAt(*m.FindByName("박")); },
  };
  int i = 0;
  for (const Change change : changes) {
    change(manager);
    EXPECT_TRUE(manager.HasUnsavedChanges()) << "change " << i;
    manager.MarkSaved();
    EXPECT_FALSE(manager.HasUnsavedChanges()) << "change " << i++;
  }
}

}  // namespace
