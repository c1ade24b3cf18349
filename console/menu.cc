// The main menu loop: one table of choices, one loop that prints and
// dispatches it.
#include <cstdio>
#include <ostream>

#include "register/employee_manager.h"

namespace {

struct MenuOption {
  char key;
  const char* label;
  void (EmployeeManager::*handler)();
};

constexpr MenuOption kMenu[] = {
    {'1', " 1. 사원 추가\n", &EmployeeManager::AddEmployee},
    {'2', " 2. 사원 검색(이름)\n", &EmployeeManager::SearchEmployee},
    {'3', " 3. 사원 정보수정(주소, 기본급여)\n", &EmployeeManager::ChangeEmployee},
    {'4', " 4. 전체 사원 출력\n", &EmployeeManager::ListEmployees},
    {'5', " 5. 전체 사원 파일 출력\n", &EmployeeManager::SaveEmployees},
    {'6', " 6. 사원 삭제\n", &EmployeeManager::DeleteEmployee},
};

constexpr char kQuitKey = 'q';
constexpr char kQuitLabel[] = " q. 종료 \n \n";

const MenuOption* FindOption(int key) {
  for (const MenuOption& option : kMenu) {
    if (option.key == key) return &option;
  }
  return nullptr;
}

}  // namespace

void EmployeeManager::Run() {
  consoleOut << "\n 사원(급여)관리 프로그램 Version 1.1\n";
  for (;;) {
    consoleOut << "\n아래의 메뉴에서 원하는 기능을 선택하세요? \n \n";
    for (const MenuOption& option : kMenu) consoleOut << option.label;
    consoleOut << kQuitLabel << " >> ";
    consoleIn.DiscardPendingInput();
    const int choice = consoleIn.ReadChar();
    consoleIn.DiscardPendingInput();
    // End of input can bring no further choice, so it ends the run as q does.
    if (choice == kQuitKey || choice == EOF) {
      consoleOut << "프로그램을 종료합니다. \n" << std::flush;
      return;
    }
    if (const MenuOption* option = FindOption(choice)) {
      (this->*option->handler)();
    } else {
      consoleOut << "잘못된 입력입니다 -> " << static_cast<char>(choice) << '\n'
                 << std::flush;
    }
  }
}

void EmployeeManager::ListEmployees() { PrintTable(consoleOut); }
