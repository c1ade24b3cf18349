// Menu option 3: finds an employee by name, offers the changes his kind
// allows, applies the chosen one and confirms it with the value read back.
// Each kind's offer is one table of {choice, handler}; one function shows
// and dispatches any of them.
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>

#include "register/employee_manager.h"

namespace {

using Change = void (EmployeeManager::*)(std::int32_t index);

struct ChangeOption {
  char key;
  Change handler;
};

struct KindChanges {
  const char* kindName;
  const char* lines;   // the kind line, the question and every option but the last
  const char* prompt;  // the last option and the choice prompt
  ChangeOption options[4];
};

const KindChanges kKindChanges[] = {
    {"일반직",
     "[일반직]입니다. \n다음 중 무엇을 변경하시겠습니까? \n 1. 주소 수정 \n",
     " 2. 기본급여(만원) 수정 \n >>",
     {{'1', &EmployeeManager::ChangeAddress},
      {'2', &EmployeeManager::ChangeSalary}}},
    {"임시직",
     "[임시직]입니다. \n다음 중 무엇을 변경하시겠습니까? \n 1. 주소 수정 \n"
     " 2. 일한 날수 수정\n",
     " 3. 일당 수정 \n >>",
     {{'1', &EmployeeManager::ChangeAddress},
      {'2', &EmployeeManager::ChangeDaysWorked},
      {'3', &EmployeeManager::ChangeDailyWage}}},
    {"세일즈",
     "[세일즈]입니다. \n다음 중 무엇을 변경하시겠습니까? \n 1. 주소 수정 \n"
     " 2. 기본급여(만원) 수정 \n 3. 판매량 수정\n",
     " 4. 판매수당 수정\n >>",
     {{'1', &EmployeeManager::ChangeAddress},
      {'2', &EmployeeManager::ChangeSalary},
      {'3', &EmployeeManager::ChangeSalesVolume},
      {'4', &EmployeeManager::ChangeCommissionRate}}},
};

}  // namespace

void EmployeeManager::ChangeEmployee() {
  char name[10];
  consoleOut << "수정할 사원이름을 입력하세요 >> ";
  consoleIn.DiscardPendingInput();
  if (!consoleIn.ReadLine(name, sizeof name)) return;
  const std::int32_t index = FindByName(name);
  if (index == -1) {
    consoleOut << "입력한 사원이 없습니다. \n";
    return;
  }
  const char* const kind = EmployeeAt(index)->KindName();
  for (const KindChanges& changes : kKindChanges) {
    if (std::strcmp(kind, changes.kindName) != 0) continue;
    consoleOut << changes.lines;
    const std::optional<int> choice = consoleIn.AskChoice(changes.prompt);
    if (!choice) return;
    for (const ChangeOption& option : changes.options) {
      if (option.handler != nullptr && option.key == *choice) {
        (this->*option.handler)(index);
        return;
      }
    }
    consoleOut << "잘못입력하였습니다. \n";
    return;
  }
}

void EmployeeManager::ChangeAddress(std::int32_t index) {
  char address[20];
  consoleOut << "변경주소 >>";
  if (!consoleIn.DiscardPendingInput() ||
      !consoleIn.ReadLine(address, sizeof address)) {
    return;
  }
  SetAddressAt(index, address);
  const Employee* const employee = EmployeeAt(index);
  consoleOut << employee->GetName() << "의 주소가 " << employee->GetAddress()
             << "으로 변경되었습니다.\n";
}

void EmployeeManager::ChangeSalary(std::int32_t index) {
  const std::optional<std::int32_t> salary =
      consoleIn.AskNumber("변경기본급여(만원) >>");
  if (!salary) return;
  SetSalaryAt(index, *salary);
  const auto* employee = static_cast<const RegularEmployee*>(EmployeeAt(index));
  consoleOut << employee->GetName() << "의 기본급여(만원)가"
             << employee->GetSalary() << "만원으로 변경되었습니다.\n";
}

void EmployeeManager::ChangeDaysWorked(std::int32_t index) {
  const std::optional<std::int32_t> days =
      consoleIn.AskNumber("변경 일한 날수 >>");
  if (!days) return;
  SetDaysWorkedAt(index, *days);
  const auto* employee =
      static_cast<const TemporaryEmployee*>(EmployeeAt(index));
  consoleOut << employee->GetName() << "의 일한 날수가"
             << employee->GetDaysWorked() << "(일)로 변경되었습니다.\n";
}

// The daily wage is every temporary employee's, so no name goes with it.
void EmployeeManager::ChangeDailyWage(std::int32_t) {
  const std::optional<std::int32_t> wage =
      consoleIn.AskNumber("변경 임금(만원) >>");
  if (!wage) return;
  SetDailyWage(*wage);
  consoleOut << TemporaryEmployee::GetDailyWage()
             << "(만원)으로 변경되었습니다.\n";
}

void EmployeeManager::ChangeSalesVolume(std::int32_t index) {
  const std::optional<std::int32_t> volume =
      consoleIn.AskNumber("변경 판매량 >>");
  if (!volume) return;
  SetSalesVolumeAt(index, *volume);
  const auto* employee = static_cast<const SalesEmployee*>(EmployeeAt(index));
  consoleOut << employee->GetName() << "의 판매량이"
             << employee->GetSalesVolume() << "으로 변경되었습니다.\n";
}

// Confirmed like the daily wage; the rate is a whole number once set, so it
// reads back exactly.
void EmployeeManager::ChangeCommissionRate(std::int32_t) {
  const std::optional<std::int32_t> rate =
      consoleIn.AskNumber("변경 판매수당 >>");
  if (!rate) return;
  SetCommissionRate(*rate);
  consoleOut << static_cast<std::int32_t>(SalesEmployee::GetCommissionRate())
             << "(만원)으로 변경되었습니다.\n";
}
