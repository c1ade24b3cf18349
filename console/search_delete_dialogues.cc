// Menu options 2 and 6: find an employee by name and show his record, or
// delete him.
#include <optional>
#include <ostream>

#include "input/answer_sizes.h"
#include "register/employee_manager.h"

void EmployeeManager::SearchEmployee() {
  consoleOut << "검색할 사원이름을 입력하세요. >> ";
  const std::optional<String> name = consoleIn.ReadLine(kNameSize);
  if (!name) return;
  const std::int32_t index = FindByName(name->CStr());
  if (index == -1) {
    consoleOut << "\n 입력한 사원이 없습니다. \n";
    return;
  }
  consoleOut << "\n 검색결과 ... \n";
  EmployeeAt(index)->PrintRecord(consoleOut);
}

void EmployeeManager::DeleteEmployee() {
  consoleOut << "삭제할 사원이름을 입력하세요 >> ";
  const std::optional<String> name = consoleIn.ReadLine(kNameSize);
  if (!name) return;
  const std::int32_t index = FindByName(name->CStr());
  if (index == -1) {
    consoleOut << "입력한 사원이 없습니다. \n";
    return;
  }
  RemoveAt(index);
  consoleOut << *name << "의 정보가 삭제되었습니다. \n";
}
