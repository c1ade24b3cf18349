// Menu option 5: writes the register's table to a file the user names.
#include <optional>
#include <ostream>

#include "input/answer_sizes.h"
#include "platform/file_names.h"
#include "platform/file_save.h"
#include "register/employee_manager.h"

// A report that silently failed to reach its file would be lost, so every
// failure is told; success stays silent. A name longer than its field is
// refused rather than cut, since a cut name is another file, and so is a
// name that the file system cannot spell.
void EmployeeManager::SaveEmployees() {
  consoleOut << "저장할 파일 이름을 입력하세요 >>";
  const std::optional<String> fileName =
      consoleIn.ReadLine(kFileNameSize, Question::kFileName);
  if (!fileName) return;
  const std::optional<std::string> path =
      consoleIn.LineWasCut()
          ? std::nullopt
          : FileSystemName(fileName->CStr(), fileNameSpelling);
  const bool saved =
      path && SaveFile(*path, [this](std::ostream& file) { PrintTable(file); });
  if (saved) {
    MarkSaved();
  } else {
    consoleOut << "파일을 저장하지 못했습니다. \n";
    somethingUndone = true;
  }
}
