// Menu options 2, 5 and 6: find an employee by name, save the table to a
// file, delete an employee by name.
#include <cstdio>
#include <fstream>
#include <ostream>

#include "register/employee_manager.h"

void EmployeeManager::SearchEmployee() {
  char name[10];
  consoleOut << "검색할 사원이름을 입력하세요. >> ";
  if (!consoleIn.ReadLine(name, sizeof name)) return;
  const std::int32_t index = FindByName(name);
  if (index == -1) {
    consoleOut << "\n 입력한 사원이 없습니다. \n";
    return;
  }
  consoleOut << "\n 검색결과 ... \n";
  EmployeeAt(index)->PrintRecord(consoleOut);
}

// A report that silently failed to reach its file would be lost, so every
// failure of opening, writing or closing is told; success stays silent.
void EmployeeManager::SaveEmployees() {
  char fileName[30];
  consoleOut << "저장할 파일 이름을 입력하세요 >>";
  if (!consoleIn.ReadLine(fileName, sizeof fileName)) return;
  std::ofstream file(fileName, std::ios::out | std::ios::trunc);
  if (file) {
    PrintTable(file);
    file.close();
  }
  if (!file) consoleOut << "파일을 저장하지 못했습니다. \n";
}

void EmployeeManager::DeleteEmployee() {
  char name[20];
  consoleOut << "삭제할 사원이름을 입력하세요 >> ";
  if (!consoleIn.ReadLine(name, sizeof name)) return;
  const std::int32_t index = FindByName(name);
  if (index == -1) {
    consoleOut << "입력한 사원이 없습니다. \n";
    return;
  }
  RemoveAt(index);
  // The name is an argument, never the format: "%s%n" is written as typed.
  char message[sizeof name + 64];
  std::snprintf(message, sizeof message, "%s의 정보가 삭제되었습니다. \n", name);
  consoleOut << message;
}
