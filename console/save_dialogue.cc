// Menu option 5: writes the register's table to a file the user names.
#include <fstream>
#include <optional>
#include <ostream>

#include "register/employee_manager.h"

namespace {

// Buffer size of the typed file name: it keeps at most one byte less.
constexpr std::size_t kFileNameSize = 30;

}  // namespace

// A report that silently failed to reach its file would be lost, so every
// failure of opening, writing or closing is told; success stays silent.
void EmployeeManager::SaveEmployees() {
  consoleOut << "저장할 파일 이름을 입력하세요 >>";
  const std::optional<String> fileName = consoleIn.ReadLine(kFileNameSize);
  if (!fileName) return;
  std::ofstream file(fileName->CStr(), std::ios::out | std::ios::trunc);
  if (file) {
    PrintTable(file);
    file.close();
  }
  if (!file) consoleOut << "파일을 저장하지 못했습니다. \n";
}
