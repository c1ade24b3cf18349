// Menu option 5: writes the register's table to a file the user names.
#include <cerrno>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

#include "console/version.h"
#include "input/answer_sizes.h"
#include "platform/control_shown.h"
#include "platform/file_save.h"
#include "platform/messages.h"
#include "platform/saved_file.h"
#include "platform/system_errors.h"
#include "records/put_text.h"
#include "register/employee_manager.h"

namespace {

constexpr char kReplaceQuestion[] =
    "같은 이름의 파일이 이미 있습니다. 바꾸시겠습니까? (y/n) ";

// The typed name as it is echoed: a control byte would act on a terminal
// instead of being seen, so it shows as "?" in a pipe too.
void EchoName(std::ostream& out, const char* name) {
  for (const char* byte = name; *byte != '\0'; ++byte) {
    out.put(IsControlByte(static_cast<unsigned char>(*byte)) ? '?' : *byte);
  }
}

// A complaint about the file `name` on `err`, its reason `reason`; it takes
// no memory, so a save can be told failed after memory has run out.
void TellAboutFile(std::ostream& err, Message message, const char* name,
                   const char* reason) {
  err << kProgramName << ": ";
  PutText(err, Text(message), [name, reason](std::ostream& out, int number) {
    if (number == 1) {
      EchoName(out, name);
    } else {
      out << reason;
    }
  });
  err << '\n' << std::flush;
}

}  // namespace

// A report that silently failed to reach its file would be lost, so every
// failure is told, with its reason on standard error; success stays silent.
// A save whose file took the name is saved, even when the system then
// reported an error while making it last: that is told as what it is, on
// standard error only, and a script learns it from the exit status, since
// the file may not outlive a power cut.
// A name longer than its field is refused rather than cut, since a cut name
// is another file, and so is a name with a character that came in as "?".
// Only a regular file replaced whole counts as saved: a device or a stream
// keeps nothing, and so only such a save is reported. The name is read into
// room taken at start, so that a save needs no fresh memory; asking before
// a file is replaced and reporting where it went may take some.
void EmployeeManager::SaveEmployees() {
  PutText(consoleOut, "저장할 파일 이름을 입력하세요 >>");
  if (!consoleIn.ReadLineInto(fileName.get(), kFileNameSize,
                              Question::kFileName)) {
    return;
  }
  SaveResult result{SaveEnd::kFailed, SystemErrorText(ENAMETOOLONG)};
  // The table read ahead, where reading can fail, and the employees it
  // holds; one capture, so that the writer below fits std::function's own
  // room and takes no memory.
  struct {
    std::string text;
    std::int64_t rows = 0;
  } table;
  if (consoleIn.LineHadReplacement()) {
    result.reason = Text(Message::kInvalidName);
  } else if (store.HoldsFile(fileName.get(), fileNameSpelling)) {
    // A table saved over the register file, or one of the files SQLite
    // keeps beside it, would destroy the register.
    result.reason = Text(Message::kIsOpenRegister);
  } else if (!consoleIn.LineWasCut()) {
    if (asksBeforeLoss && consoleIn.Interactive() &&
        FileNameTaken(fileName.get(), fileNameSpelling) &&
        !Agrees(kReplaceQuestion)) {
      return;
    }
    // A table that could only be read in part must not replace the file:
    // where reading can fail, it is read whole first.
    bool read = true;
    if (store.ReadsMayFail()) {
      std::ostringstream whole;
      read = PrintTable(whole, table.rows);
      table.text = whole.str();
    }
    if (!read) {
      result.reason = Text(Message::kRegisterUnread);
    } else {
      result = SaveFile(fileName.get(), fileNameSpelling,
                        [this, &table](std::ostream& file) {
                          if (store.ReadsMayFail()) {
                            file << table.text;
                          } else {
                            PrintTable(file, table.rows);
                          }
                        },
                        {consoleOut, consoleErr});
    }
  }
  if (result.end == SaveEnd::kReplaced ||
      result.end == SaveEnd::kReplacedInDoubt) {
    MarkSaved();
    if (saveReports != nullptr) {
      consoleOut << std::flush;
      EchoName(*saveReports,
               FullPathOf(fileName.get(), fileNameSpelling).c_str());
      *saveReports << " 파일에 사원 " << table.rows << "명을 저장했습니다. \n"
                   << std::flush;
    }
  }
  if (result.end == SaveEnd::kReplacedInDoubt) {
    somethingUndone = true;
    TellAboutFile(consoleErr, Message::kSavedInDoubt, fileName.get(),
                  result.reason);
    return;
  }
  if (result.end != SaveEnd::kFailed) return;
  somethingUndone = true;
  consoleOut << "파일을 저장하지 못했습니다. \n" << std::flush;
  TellAboutFile(consoleErr, Message::kCannotSave, fileName.get(),
                result.reason);
}
