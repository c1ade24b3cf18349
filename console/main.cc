#include <iostream>

#include "register/employee_manager.h"

int main() {
  std::ios::sync_with_stdio(false);
  EmployeeManager manager(std::cout, *std::cin.rdbuf());
  manager.Run();
  return 0;
}
