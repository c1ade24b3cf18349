// The entry point: one register, one console, one run of the menu. The exit
// status tells a script whether the session's input and output got through.
#include <cstring>
#include <exception>
#include <iostream>
#include <ostream>

#include "register/employee_manager.h"
#include "terminal/system_console.h"

namespace {

constexpr char kProgram[] = "employee-manager";

int Fail(const char* what, int error) {
  std::cerr << kProgram << ": " << what << ": " << std::strerror(error) << '\n';
  return 1;
}

}  // namespace

int main() {
  try {
    const std::unique_ptr<SystemConsole> console = OpenSystemConsole();
    int read_error = 0;
    {
      std::ostream out(&console->output());
      EmployeeManager manager(console->input(), out);
      read_error = manager.Run();
    }
    const int write_error = console->FinishOutput();
    int status = 0;
    if (read_error != 0) status = Fail("cannot read standard input", read_error);
    if (write_error != 0) {
      status = Fail("cannot write standard output", write_error);
    }
    return status;
  } catch (const std::exception& error) {
    std::cerr << kProgram << ": " << error.what() << '\n';
    return 1;
  }
}
