#include "register/employee_manager.h"

#include <iomanip>
#include <ostream>
#include <utility>

namespace {

constexpr std::int32_t kCapacityStep = 5;

}  // namespace

EmployeeManager::EmployeeManager(InputSource& in, std::ostream& out)
    : items(std::make_unique<std::unique_ptr<Employee>[]>(kCapacityStep)),
      capacity(kCapacityStep),
      count(0),
      consoleOut(out),
      consoleIn(in, out) {}

EmployeeManager::~EmployeeManager() = default;

void EmployeeManager::Append(std::unique_ptr<Employee> employee) {
  if (count == capacity) {
    auto grown =
        std::make_unique<std::unique_ptr<Employee>[]>(capacity + kCapacityStep);
    for (std::int32_t i = 0; i < count; ++i) grown[i] = std::move(items[i]);
    items = std::move(grown);
    capacity += kCapacityStep;
  }
  items[count++] = std::move(employee);
}

std::int32_t EmployeeManager::FindByName(const char* name) const {
  for (std::int32_t i = 0; i < count; ++i) {
    if (items[i]->HasName(name)) return i;
  }
  return -1;
}

const Employee* EmployeeManager::EmployeeAt(std::int32_t index) const {
  return items[index].get();
}

void EmployeeManager::RemoveAt(std::int32_t index) {
  items[index].reset();
  for (std::int32_t p = index + 1; p < count; ++p) {
    items[p - 1] = std::move(items[p]);
  }
  --count;
}

void EmployeeManager::SetAddressAt(std::int32_t index, const char* address) {
  items[index]->SetAddress(address);
}

void EmployeeManager::SetSalaryAt(std::int32_t index, std::int32_t salary) {
  KindCast<RegularEmployee>(*items[index]).SetSalary(salary);
}

void EmployeeManager::SetDaysWorkedAt(std::int32_t index, std::int32_t days) {
  KindCast<TemporaryEmployee>(*items[index]).SetDaysWorked(days);
}

void EmployeeManager::SetSalesVolumeAt(std::int32_t index,
                                       std::int32_t volume) {
  KindCast<SalesEmployee>(*items[index]).SetSalesVolume(volume);
}

void EmployeeManager::SetDailyWage(std::int32_t wage) {
  TemporaryEmployee::SetDailyWage(wage);
}

void EmployeeManager::SetCommissionRate(std::int32_t rate) {
  SalesEmployee::SetCommissionRate(rate);
}

void EmployeeManager::PrintTable(std::ostream& out) const {
  out << "[no] [종류] [이름] [  주민번호  ] [      주     소      ] [ 입사일 ] "
         "[ 급여액 ]\n";
  for (std::int32_t i = 0; i < count; ++i) {
    out << '[' << std::right << std::setw(2) << i << "] ";
    items[i]->PrintRecord(out);
    out << '\n' << std::flush;
  }
}
