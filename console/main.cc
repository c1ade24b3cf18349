#include <ostream>

#include "register/employee_manager.h"
#include "terminal/system_console.h"

int main() {
  const std::unique_ptr<SystemConsole> console = OpenSystemConsole();
  std::ostream out(&console->output());
  EmployeeManager manager(console->input(), out);
  manager.Run();
  return 0;
}
