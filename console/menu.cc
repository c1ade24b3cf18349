// The main menu loop: one table of choices, one loop that prints and
// dispatches it. Only this loop asks why input stopped: the dialogues just
// return when an answer does not come.
#include <optional>
#include <ostream>

#include "console/menu_table.h"
#include "register/employee_manager.h"

namespace {

using Dialogue = void (EmployeeManager::*)();

constexpr MenuRow<Dialogue> kMenuRows[] = {
    {'1', " 1. 사원 추가\n", &EmployeeManager::AddEmployee},
    {'2', " 2. 사원 검색(이름)\n", &EmployeeManager::SearchEmployee},
    {'3', " 3. 사원 정보수정(주소, 기본급여)\n", &EmployeeManager::ChangeEmployee},
    {'4', " 4. 전체 사원 출력\n", &EmployeeManager::ListEmployees},
    {'5', " 5. 전체 사원 파일 출력\n", &EmployeeManager::SaveEmployees},
    {'6', " 6. 사원 삭제\n", &EmployeeManager::DeleteEmployee},
};
constexpr MenuTable<Dialogue> kMenu(kMenuRows);

constexpr char kQuitKey = 'q';
constexpr char kQuitLabel[] = " q. 종료 \n \n";

}  // namespace

void EmployeeManager::Run() {
  consoleOut << "\n 사원(급여)관리 프로그램 Version 1.1\n";
  for (;;) {
    consoleOut << "\n아래의 메뉴에서 원하는 기능을 선택하세요? \n \n";
    kMenu.WriteLabels(consoleOut);
    consoleOut << kQuitLabel << " >> ";
    std::optional<char> choice;
    if (consoleIn.DiscardPendingInput()) choice = consoleIn.ReadChar();
    if (!choice) {
      // A cancelled choice is simply asked again; any other stop can bring
      // no further choice, so it ends the run as q does.
      if (consoleIn.Stop() == InputStop::kCancelled) {
        consoleIn.Resume();
        continue;
      }
      break;
    }
    // A choice on the last line of the input is still carried out, even with
    // no line break after it; its dialogue then meets the end itself.
    static_cast<void>(consoleIn.DiscardPendingInput());
    if (*choice == kQuitKey) break;
    if (const MenuRow<Dialogue>* row = kMenu.Find(*choice)) {
      (this->*row->handler)();
    } else {
      consoleOut << "잘못된 입력입니다 -> " << *choice << '\n' << std::flush;
    }
    // A dialogue abandoned by the user changed nothing; its unfinished line
    // is closed and the menu comes back.
    if (consoleIn.Stop() == InputStop::kCancelled && consoleIn.Stopped()) {
      consoleOut << '\n';
      consoleIn.Resume();
    }
  }
  consoleOut << "프로그램을 종료합니다. \n" << std::flush;
}

void EmployeeManager::ListEmployees() { PrintTable(consoleOut); }
