// The entry point: one register, one console, one run of the menu, unless
// the command line asks for something else. The exit status tells a script
// whether the command line was right and the session's input and output got
// through.
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <ostream>

#include "console/command_line.h"
#include "console/version.h"
#include "platform/system_console.h"
#include "register/employee_manager.h"

namespace {

int Fail(std::ostream& err, const char* what, int error) {
  err << kProgramName << ": " << what << ": " << std::strerror(error) << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::unique_ptr<SystemConsole> console = OpenSystemConsole();
    // Written at once, as standard error always is.
    std::ostream err(&console->errors());
    err << std::unitbuf;
    int read_error = 0;
    std::optional<int> answered;
    {
      std::ostream out(&console->output());
      answered = AnswerCommandLine(argc, argv, out, err);
      if (!answered) {
        EmployeeManager manager(console->input(), out);
        read_error = manager.Run();
      }
    }
    const int write_error = console->FinishOutput();
    int status = answered.value_or(0);
    if (read_error != 0)
      status = Fail(err, "cannot read standard input", read_error);
    if (write_error != 0) {
      status = Fail(err, "cannot write standard output", write_error);
    }
    return status;
  } catch (const std::exception& error) {
    std::cerr << kProgramName << ": " << error.what() << '\n';
    return 1;
  }
}
