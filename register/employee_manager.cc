#include "register/employee_manager.h"

#include <ostream>
#include <utility>

#include "input/answer_sizes.h"
#include "records/field_writer.h"

EmployeeManager::EmployeeManager(InputSource& in, std::ostream& out,
                                 std::ostream& err, NameSpelling file_names)
    : fileNameSpelling(file_names),
      consoleOut(out),
      consoleErr(err),
      consoleIn(in, out),
      fileName(std::make_unique<char[]>(kFileNameSize)) {}

EmployeeManager::~EmployeeManager() = default;

void EmployeeManager::Append(std::unique_ptr<Employee> employee) {
  items.Append(std::move(employee));
  unsavedChanges = true;
}

std::int32_t EmployeeManager::FindByName(const char* name) const {
  return items.FindByName(name);
}

const Employee* EmployeeManager::EmployeeAt(std::int32_t index) const {
  return items[index];
}

void EmployeeManager::RemoveAt(std::int32_t index) {
  items.RemoveAt(index);
  unsavedChanges = true;
}

void EmployeeManager::SetAddressAt(std::int32_t index, const char* address) {
  items[index]->SetAddress(address);
  unsavedChanges = true;
}

void EmployeeManager::SetSalaryAt(std::int32_t index, std::int32_t salary) {
  KindCast<RegularEmployee>(*items[index]).SetSalary(salary);
  unsavedChanges = true;
}

void EmployeeManager::SetDaysWorkedAt(std::int32_t index, std::int32_t days) {
  KindCast<TemporaryEmployee>(*items[index]).SetDaysWorked(days);
  unsavedChanges = true;
}

void EmployeeManager::SetSalesVolumeAt(std::int32_t index,
                                       std::int32_t volume) {
  KindCast<SalesEmployee>(*items[index]).SetSalesVolume(volume);
  unsavedChanges = true;
}

void EmployeeManager::SetDailyWage(std::int32_t wage) {
  TemporaryEmployee::SetDailyWage(wage);
  unsavedChanges = true;
}

void EmployeeManager::SetCommissionRate(std::int32_t rate) {
  SalesEmployee::SetCommissionRate(rate);
  unsavedChanges = true;
}

void EmployeeManager::PrintTable(std::ostream& out) const {
  out << "[no] [종류] [이름] [  주민번호  ] [      주     소      ] [ 입사일 ] "
         "[ 급여액 ]\n";
  // Rows go into the stream's buffer; one flush at the end hands them on in
  // as few writes as the buffer allows.
  std::int32_t index = 0;
  items.ForEach([&out, &index](const Employee& employee) {
    FieldWriter(out).Text("[").Right(index++, 2, "] ");
    employee.PrintRecord(out);
    out.put('\n');
  });
  out.flush();
}
