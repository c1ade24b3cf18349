// Menu option 1: asks for the kind, the common details and the kind's own
// figures, then hands the new employee to the register.
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>

#include "input/answer_sizes.h"
#include "records/put_text.h"
#include "register/employee_manager.h"

namespace {

// The three numbers stay consecutive, with kRegular lowest and kSales highest: AddEmployee checks
// an answer against these two ends alone, and its last branch takes whatever is neither kRegular
// nor kTemporary as sales.
constexpr std::int32_t kRegular = 1;
constexpr std::int32_t kTemporary = 2;
constexpr std::int32_t kSales = 3;

// Shared by the regular and the sales branch, which both ask for a salary.
constexpr char kSalaryPrompt[] = "기본 월급여(만원): ";

}  // namespace

void EmployeeManager::AddEmployee() {
  const std::optional<std::int32_t> kind = consoleIn.AskNumber(
      "직원의 종류를 입력하세요(1=일반직, 2=임시직, 3=세일즈) :");
  if (!kind) return;
  if (*kind < kRegular || *kind > kSales) {
    PutText(consoleOut, "잘못입력하셨습니다.");
    return;
  }
  // Drops what is left of the kind's line, so that the name is read from a fresh line.
  if (!consoleIn.DiscardPendingInput()) return;

  PutText(consoleOut, "직원의 정보를 입력하세요 \n이름: ");
  const std::optional<String> name =
      consoleIn.ReadLine(kNameSize, Question::kName);
  if (!name) return;
  PutText(consoleOut, "주민번호: ");
  const std::optional<String> residentNumber =
      consoleIn.ReadLine(kResidentNumberSize, Question::kResidentNumber);
  if (!residentNumber) return;
  PutText(consoleOut, "주소: ");
  const std::optional<String> address =
      consoleIn.ReadLine(kAddressSize, Question::kAddress);
  if (!address) return;
  const std::optional<Date> hireDate =
      consoleIn.AskDate("입사일자: 년 월 일(예, 2007 11 21)");
  if (!hireDate) return;

  // Built only once every answer its kind needs is in. Each question before that returns on an
  // empty answer, so a dialogue broken off halfway leaves the register as it was.
  std::unique_ptr<Employee> employee;
  if (*kind == kRegular) {
    const std::optional<std::int32_t> salary =
        consoleIn.AskNumber(kSalaryPrompt);
    if (!salary) return;
    employee =
        std::make_unique<RegularEmployee>(name->CStr(), residentNumber->CStr(),
                                          address->CStr(), *hireDate, *salary);
  } else if (*kind == kTemporary) {
    const std::optional<std::int32_t> days =
        consoleIn.AskNumber("기본 일한 날짜: ");
    if (!days) return;
    employee = std::make_unique<TemporaryEmployee>(
        name->CStr(), residentNumber->CStr(), address->CStr(), *hireDate,
        *days);
  } else {
    const std::optional<std::int32_t> salary =
        consoleIn.AskNumber(kSalaryPrompt);
    if (!salary) return;
    const std::optional<std::int32_t> volume =
        consoleIn.AskNumber("기본 판매량: ");
    if (!volume) return;
    employee = std::make_unique<SalesEmployee>(
        name->CStr(), residentNumber->CStr(), address->CStr(), *hireDate,
        *salary, *volume);
  }
  // The one step that touches the register. Each of the three branches has filled the pointer by
  // now, and the move gives up this function's ownership of the employee.
  Append(std::move(employee));
}
