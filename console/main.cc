#include <iostream>

#include "console/terminal_console.h"
#include "register/employee_manager.h"

int main() {
  // The console streams get their own buffers; nothing here uses stdio.
  std::ios::sync_with_stdio(false);
  TerminalConsole console(*std::cin.rdbuf(), *std::cout.rdbuf(),
                          UserLocaleIsUtf8());
  std::ostream out(&console.output());
  EmployeeManager manager(out, console.input());
  manager.Run();
  return 0;
}
