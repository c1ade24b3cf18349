// Menu option 3: finds an employee by name, offers the changes his kind
// allows, applies the chosen one and confirms it with the value read back.
// The confirmations allocate nothing, so a change that was applied is never
// reported as failed for want of memory.
// Each kind's offer is one menu table; the choice is one byte read with the
// rest of its line still pending, so "2 150" sets the salary at once.
#include <cstdint>
#include <optional>
#include <ostream>

#include "console/menu_table.h"
#include "input/answer_sizes.h"
#include "records/field_writer.h"
#include "records/put_text.h"
#include "register/employee_manager.h"

namespace {

constexpr char kAddressLabel[] = " 1. 주소 수정 \n";
constexpr char kSalaryLabel[] = " 2. 기본급여(만원) 수정 \n";

}  // namespace

void EmployeeManager::ChangeEmployee() {
  using Change = void (EmployeeManager::*)(const EmployeeHandle& found);
  static constexpr MenuRow<Change> kRegularChoices[] = {
      {'1', kAddressLabel, &EmployeeManager::ChangeAddress},
      {'2', kSalaryLabel, &EmployeeManager::ChangeSalary},
  };
  static constexpr MenuRow<Change> kTemporaryChoices[] = {
      {'1', kAddressLabel, &EmployeeManager::ChangeAddress},
      {'2', " 2. 일한 날수 수정\n", &EmployeeManager::ChangeDaysWorked},
      {'3', " 3. 일당 수정 \n", &EmployeeManager::ChangeDailyWage},
  };
  static constexpr MenuRow<Change> kSalesChoices[] = {
      {'1', kAddressLabel, &EmployeeManager::ChangeAddress},
      {'2', kSalaryLabel, &EmployeeManager::ChangeSalary},
      {'3', " 3. 판매량 수정\n", &EmployeeManager::ChangeSalesVolume},
      {'4', " 4. 판매수당 수정\n", &EmployeeManager::ChangeCommissionRate},
  };
  static constexpr struct {
    EmployeeKind kind;
    MenuTable<Change> choices;
  } kKindChoices[] = {
      {EmployeeKind::kRegular, kRegularChoices},
      {EmployeeKind::kTemporary, kTemporaryChoices},
      {EmployeeKind::kSales, kSalesChoices},
  };

  // The menu has already dropped the rest of the choice's line, so the name
  // is read from a fresh line.
  const std::optional<EmployeeHandle> found = AskForEmployee(
      "수정할 사원이름을 입력하세요 >> ", "입력한 사원이 없습니다. \n");
  if (!found) return;
  const Employee* const employee = EmployeeAt(*found);
  for (const auto& [kind, choices] : kKindChoices) {
    if (kind != employee->Kind()) continue;
    FieldWriter(consoleOut)
        .Text("[")
        .Text(employee->KindName())
        .Text("]입니다. \n다음 중 무엇을 변경하시겠습니까? \n");
    choices.WriteLabels(consoleOut);
    const std::optional<char> choice = consoleIn.AskChoice(" >>");
    if (!choice) return;
    if (const MenuRow<Change>* row = choices.Find(*choice)) {
      (this->*row->handler)(*found);
    } else {
      PutText(consoleOut, "잘못입력하였습니다. \n");
    }
    return;
  }
}

void EmployeeManager::ChangeAddress(const EmployeeHandle& found) {
  PutText(consoleOut, "변경주소 >>");
  if (!consoleIn.DiscardPendingInput()) return;
  const std::optional<String> address =
      consoleIn.ReadLine(kAddressSize, Question::kAddress);
  if (!address) return;
  if (!SetAddressAt(found, address->CStr())) return;
  const Employee* const employee = EmployeeAt(found);
  FieldWriter(consoleOut)
      .Text(employee->Name().View())
      .Text("의 주소가 ")
      .Text(employee->Address().View())
      .Text("으로 변경되었습니다.\n");
}

void EmployeeManager::ChangeSalary(const EmployeeHandle& found) {
  const std::optional<std::int32_t> salary =
      consoleIn.AskNumber("변경기본급여(만원) >>");
  if (!salary) return;
  if (!SetSalaryAt(found, *salary)) return;
  const auto& employee = KindCast<RegularEmployee>(*EmployeeAt(found));
  FieldWriter(consoleOut)
      .Text(employee.Name().View())
      .Text("의 기본급여(만원)가")
      .Left(employee.GetSalary(), 0, "만원으로 변경되었습니다.\n");
}

void EmployeeManager::ChangeDaysWorked(const EmployeeHandle& found) {
  const std::optional<std::int32_t> days =
      consoleIn.AskNumber("변경 일한 날수 >>");
  if (!days) return;
  if (!SetDaysWorkedAt(found, *days)) return;
  const auto& employee = KindCast<TemporaryEmployee>(*EmployeeAt(found));
  FieldWriter(consoleOut)
      .Text(employee.Name().View())
      .Text("의 일한 날수가")
      .Left(employee.GetDaysWorked(), 0, "(일)로 변경되었습니다.\n");
}

// The daily wage is every temporary employee's, so no name goes with it.
void EmployeeManager::ChangeDailyWage(const EmployeeHandle&) {
  const std::optional<std::int32_t> wage =
      consoleIn.AskNumber("변경 임금(만원) >>");
  if (!wage) return;
  if (!SetDailyWage(*wage)) return;
  FieldWriter(consoleOut)
      .Left(Rates().dailyWage, 0, "(만원)으로 변경되었습니다.\n");
}

void EmployeeManager::ChangeSalesVolume(const EmployeeHandle& found) {
  const std::optional<std::int32_t> volume =
      consoleIn.AskNumber("변경 판매량 >>");
  if (!volume) return;
  if (!SetSalesVolumeAt(found, *volume)) return;
  const auto& employee = KindCast<SalesEmployee>(*EmployeeAt(found));
  FieldWriter(consoleOut)
      .Text(employee.Name().View())
      .Text("의 판매량이")
      .Left(employee.GetSalesVolume(), 0, "으로 변경되었습니다.\n");
}

// Confirmed like the daily wage; the rate is a whole number once set, so it
// reads back exactly.
void EmployeeManager::ChangeCommissionRate(const EmployeeHandle&) {
  const std::optional<std::int32_t> rate =
      consoleIn.AskNumber("변경 판매수당 >>");
  if (!rate) return;
  if (!SetCommissionRate(*rate)) return;
  FieldWriter(consoleOut)
      .Left(static_cast<std::int32_t>(Rates().commissionRate), 0,
            "(만원)으로 변경되었습니다.\n");
}
