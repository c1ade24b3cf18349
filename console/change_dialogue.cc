// Menu option 3: finds an employee by name, offers the changes his kind
// allows, applies the chosen one and confirms it with the value read back.
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>

#include "register/employee_manager.h"

namespace {

constexpr char kWhatToChange[] = "다음 중 무엇을 변경하시겠습니까? \n";
constexpr char kAddressOption[] = " 1. 주소 수정 \n";
constexpr char kBadChoice[] = "잘못입력하였습니다. \n";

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
  if (std::strcmp(kind, "일반직") == 0) {
    ChangeRegular(index);
  } else if (std::strcmp(kind, "임시직") == 0) {
    ChangeTemporary(index);
  } else if (std::strcmp(kind, "세일즈") == 0) {
    ChangeSales(index);
  }
}

void EmployeeManager::ChangeRegular(std::int32_t index) {
  consoleOut << "[일반직]입니다. \n" << kWhatToChange << kAddressOption;
  const std::optional<int> choice =
      consoleIn.AskChoice(" 2. 기본급여(만원) 수정 \n >>");
  if (!choice) return;
  switch (*choice) {
    case '1':
      ChangeAddress(index);
      break;
    case '2':
      ChangeSalary(index);
      break;
    default:
      consoleOut << kBadChoice;
  }
}

void EmployeeManager::ChangeTemporary(std::int32_t index) {
  consoleOut << "[임시직]입니다. \n"
             << kWhatToChange << kAddressOption << " 2. 일한 날수 수정\n";
  const std::optional<int> choice = consoleIn.AskChoice(" 3. 일당 수정 \n >>");
  if (!choice) return;
  switch (*choice) {
    case '1':
      ChangeAddress(index);
      break;
    case '2': {
      const std::optional<std::int32_t> days =
          consoleIn.AskNumber("변경 일한 날수 >>");
      if (!days) return;
      SetDaysWorkedAt(index, *days);
      const auto* employee = static_cast<TemporaryEmployee*>(EmployeeAt(index));
      consoleOut << employee->GetName() << "의 일한 날수가"
                 << employee->GetDaysWorked() << "(일)로 변경되었습니다.\n";
      break;
    }
    case '3': {
      const std::optional<std::int32_t> wage =
          consoleIn.AskNumber("변경 임금(만원) >>");
      if (!wage) return;
      SetDailyWage(*wage);
      consoleOut << TemporaryEmployee::GetDailyWage()
                 << "(만원)으로 변경되었습니다.\n";
      break;
    }
    default:
      consoleOut << kBadChoice;
  }
}

void EmployeeManager::ChangeSales(std::int32_t index) {
  consoleOut << "[세일즈]입니다. \n"
             << kWhatToChange << kAddressOption << " 2. 기본급여(만원) 수정 \n"
             << " 3. 판매량 수정\n";
  const std::optional<int> choice = consoleIn.AskChoice(" 4. 판매수당 수정\n >>");
  if (!choice) return;
  switch (*choice) {
    case '1':
      ChangeAddress(index);
      break;
    case '2':
      ChangeSalary(index);
      break;
    case '3': {
      const std::optional<std::int32_t> volume =
          consoleIn.AskNumber("변경 판매량 >>");
      if (!volume) return;
      SetSalesVolumeAt(index, *volume);
      const auto* employee = static_cast<SalesEmployee*>(EmployeeAt(index));
      consoleOut << employee->GetName() << "의 판매량이"
                 << employee->GetSalesVolume() << "으로 변경되었습니다.\n";
      break;
    }
    case '4': {
      const std::optional<std::int32_t> rate =
          consoleIn.AskNumber("변경 판매수당 >>");
      if (!rate) return;
      SetCommissionRate(*rate);
      // The rate is a whole number once set, so it reads back exactly.
      consoleOut << static_cast<std::int32_t>(SalesEmployee::GetCommissionRate())
                 << "(만원)으로 변경되었습니다.\n";
      break;
    }
    default:
      consoleOut << kBadChoice;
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
  const auto* employee = static_cast<RegularEmployee*>(EmployeeAt(index));
  consoleOut << employee->GetName() << "의 기본급여(만원)가"
             << employee->GetSalary() << "만원으로 변경되었습니다.\n";
}
