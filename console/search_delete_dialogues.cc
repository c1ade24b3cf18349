// Menu options 2 and 6: find an employee by name and show his record, or
// delete him; and the question that opens them and option 3.
#include <optional>
#include <ostream>
#include <string_view>

#include "input/answer_sizes.h"
#include "records/field_writer.h"
#include "records/put_text.h"
#include "register/employee_manager.h"

namespace {

constexpr char kDeleteQuestion[] = "이 사원의 정보를 삭제하시겠습니까? (y/n) ";

}  // namespace

std::optional<EmployeeHandle> EmployeeManager::AskForEmployee(
    std::string_view prompt, std::string_view not_found) {
  PutText(consoleOut, prompt);
  const std::optional<String> name =
      consoleIn.ReadLine(kNameSize, Question::kName);
  if (!name) return std::nullopt;
  const std::optional<EmployeeHandle> found = FindByName(name->CStr());
  if (!found) PutText(consoleOut, not_found);
  return found;
}

void EmployeeManager::SearchEmployee() {
  const std::optional<EmployeeHandle> found = AskForEmployee(
      "검색할 사원이름을 입력하세요. >> ", "\n 입력한 사원이 없습니다. \n");
  if (!found) return;
  PutText(consoleOut, "\n 검색결과 ... \n");
  EmployeeAt(*found)->PrintRecord(consoleOut, Rates());
}

// The name was found by byte equality, so the employee's own name is the
// one typed; it is copied before he is destroyed. Asked first, the user
// sees the record he is about to lose where the question is shown.
void EmployeeManager::DeleteEmployee() {
  const std::optional<EmployeeHandle> found = AskForEmployee(
      "삭제할 사원이름을 입력하세요 >> ", "입력한 사원이 없습니다. \n");
  if (!found) return;
  if (asksBeforeLoss && consoleIn.Interactive()) {
    consoleOut << std::flush;
    EmployeeAt(*found)->PrintRecord(QuestionStream(), Rates());
    QuestionStream() << '\n';
    if (!Agrees(kDeleteQuestion)) return;
  }
  const String name = EmployeeAt(*found)->GetName();
  if (!RemoveAt(*found)) return;
  FieldWriter(consoleOut)
      .Text(name.View())
      .Text("의 정보가 삭제되었습니다. \n");
}
