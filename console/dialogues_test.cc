// The dialogues run in-process on string streams: what each one writes and
// changes when the input ends part-way through it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "register/employee_manager.h"
#include "tests/support/scripted_source.h"

namespace {

// Start sets up a manager on the fixture's own streams, so a test can compare the printed table
// before and after a dialogue. The manager works on those streams and must not outlive the
// fixture.
class DialogueEndOfInputTest : public ::testing::Test {
 protected:
  // A register holding one employee of each kind, reading `typed`.
  std::unique_ptr<EmployeeManager> Start(const std::string& typed) {
    // The parameter hides the member of the same name, hence this->. Only the text is replaced:
    // the rows of one test share a single keyboard object.
    this->typed.str(typed);
    auto manager = std::make_unique<EmployeeManager>(keyboard, screen, errors);
    manager->Append(std::make_unique<RegularEmployee>("홍길동", "1", "서울",
                                                      Date(2007, 3, 5), 150));
    manager->Append(std::make_unique<TemporaryEmployee>("김", "2", "부산",
                                                        Date(2008, 1, 1), 20));
    manager->Append(std::make_unique<SalesEmployee>("박", "3", "대구",
                                                    Date(2009, 1, 1), 100, 3));
    return manager;
  }
  // Prints to a stream of its own, so taking a snapshot adds nothing to the transcript in screen.
  static std::string Table(const EmployeeManager& manager) {
    std::ostringstream out;
    manager.PrintTable(out);
    return out.str();
  }

  std::stringbuf typed;
  StreamInput keyboard{typed};
  std::ostringstream screen;
  std::ostringstream errors;
};

constexpr char kKind[] =
    "직원의 종류를 입력하세요(1=일반직, 2=임시직, 3=세일즈) :";
constexpr char kDetails[] = "직원의 정보를 입력하세요 \n이름: ";
constexpr char kDate[] = "입사일자: 년 월 일(예, 2007 11 21)";
constexpr char kBad[] = "숫자를 잘못 입력하셨습니다. 다시 입력하세요. \n";
constexpr char kChange[] = "수정할 사원이름을 입력하세요 >> ";
// The three menus differ in heading and options, so a transcript also shows which kind of employee
// the dialogue found.
constexpr char kRegularMenu[] =
    "[일반직]입니다. \n다음 중 무엇을 변경하시겠습니까? \n 1. 주소 수정 \n"
    " 2. 기본급여(만원) 수정 \n >>";
constexpr char kTemporaryMenu[] =
    "[임시직]입니다. \n다음 중 무엇을 변경하시겠습니까? \n 1. 주소 수정 \n"
    " 2. 일한 날수 수정\n 3. 일당 수정 \n >>";
constexpr char kSalesMenu[] =
    "[세일즈]입니다. \n다음 중 무엇을 변경하시겠습니까? \n 1. 주소 수정 \n"
    " 2. 기본급여(만원) 수정 \n 3. 판매량 수정\n 4. 판매수당 수정\n >>";

// The transcript must stop at the last question reached. "1\nn\nr\na\n2007 3" answers kind, name,
// number and address but lacks the day, so the date prompt comes last. With "2007 x" the bad field
// brings the message and the date prompt once more before the end is met.
TEST_F(DialogueEndOfInputTest, EndsTheDialogueAndChangesNothing) {
  using Dialogue = void (EmployeeManager::*)();
  // Held as std::string because two character arrays cannot be joined with +.
  const std::string add = kKind;
  const std::string change = kChange;
  const struct {
    Dialogue dialogue;
    std::string typed;
    std::string written;
  } cases[] = {
      {&EmployeeManager::AddEmployee, "", add},
      {&EmployeeManager::AddEmployee, "1", add},
      {&EmployeeManager::AddEmployee, "1\n", add + kDetails},
      {&EmployeeManager::AddEmployee, "1\nn\nr\n",
       add + kDetails + "주민번호: 주소: "},
      {&EmployeeManager::AddEmployee, "1\nn\nr\na\n2007 3",
       add + kDetails + "주민번호: 주소: " + kDate},
      {&EmployeeManager::AddEmployee, "1\nn\nr\na\n2007 3 5\n",
       add + kDetails + "주민번호: 주소: " + kDate + "기본 월급여(만원): "},
      {&EmployeeManager::AddEmployee, "2\nn\nr\na\n2007 3 5 ",
       add + kDetails + "주민번호: 주소: " + kDate + "기본 일한 날짜: "},
      {&EmployeeManager::AddEmployee, "3\nn\nr\na\n2007 3 5 100",
       add + kDetails + "주민번호: 주소: " + kDate +
           "기본 월급여(만원): " + "기본 판매량: "},
      {&EmployeeManager::AddEmployee, "1\nn\nr\na\n2007 x",
       add + kDetails + "주민번호: 주소: " + kDate + kBad + kDate},
      {&EmployeeManager::SearchEmployee, "",
       "검색할 사원이름을 입력하세요. >> "},
      {&EmployeeManager::SaveEmployees, "", "저장할 파일 이름을 입력하세요 >>"},
      {&EmployeeManager::DeleteEmployee, "",
       "삭제할 사원이름을 입력하세요 >> "},
      {&EmployeeManager::ChangeEmployee, "", change},
      {&EmployeeManager::ChangeEmployee, "홍길동\n", change + kRegularMenu},
      {&EmployeeManager::ChangeEmployee, "홍길동\n1",
       change + kRegularMenu + "변경주소 >>"},
      {&EmployeeManager::ChangeEmployee, "홍길동\n1\n",
       change + kRegularMenu + "변경주소 >>"},
      {&EmployeeManager::ChangeEmployee, "홍길동\n2",
       change + kRegularMenu + "변경기본급여(만원) >>"},
      {&EmployeeManager::ChangeEmployee, "김\n2\n",
       change + kTemporaryMenu + "변경 일한 날수 >>"},
      {&EmployeeManager::ChangeEmployee, "김\n3 abc",
       change + kTemporaryMenu + "변경 임금(만원) >>" + kBad +
           "변경 임금(만원) >>"},
      {&EmployeeManager::ChangeEmployee, "박\n3",
       change + kSalesMenu + "변경 판매량 >>"},
      {&EmployeeManager::ChangeEmployee, "박\n4",
       change + kSalesMenu + "변경 판매수당 >>"},
  };
  for (const auto& c : cases) {
    // The rows share one screen. It is cleared before Start, so anything written while the
    // register is filled would count as a mismatch too.
    screen.str("");
    const auto manager = Start(c.typed);
    const std::string before = Table(*manager);
    (manager.get()->*c.dialogue)();
    EXPECT_EQ(screen.str(), c.written) << c.typed;
    EXPECT_EQ(Table(*manager), before) << c.typed;
    // These rates are held by the manager rather than passed in with an employee, so they are
    // checked beside the table, against the values expected before any change.
    EXPECT_EQ(manager->Rates().dailyWage, 1) << c.typed;
    EXPECT_EQ(manager->Rates().commissionRate, 1.3) << c.typed;
  }
}

TEST_F(DialogueEndOfInputTest, MenuEndsTheRunAfterADialogueMeetsTheEnd) {
  const auto manager = Start("1\n1\nname");
  const std::string before = Table(*manager);
  // The input picks option 1, kind 1 and a name with no line break, then ends. Run() has to leave
  // its loop by itself; if it kept asking, this call would not return.
  manager->Run();
  const std::string written = screen.str();
  const std::string closing = "프로그램을 종료합니다. \n";
  // With a shorter transcript the unsigned subtraction below would wrap and substr would throw.
  ASSERT_GE(written.size(), closing.size());
  EXPECT_EQ(written.substr(written.size() - closing.size()), closing);
  EXPECT_EQ(Table(*manager), before);
}

}  // namespace
