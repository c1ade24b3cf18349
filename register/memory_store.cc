#include "register/memory_store.h"

#include <utility>

void MemoryStore::Append(std::unique_ptr<Employee> employee) {
  items.Append(std::move(employee));
}

// Nothing else changes the register of this run between a search and the
// change it leads to, so the position found is the employee found.
std::optional<EmployeeHandle> MemoryStore::FindByName(const char* name) {
  const std::int32_t index = items.FindByName(name);
  if (index == -1) return std::nullopt;
  return EmployeeHandle{index, 0};
}

const Employee& MemoryStore::EmployeeAt(const EmployeeHandle& found) {
  return At(found);
}

void MemoryStore::RemoveAt(const EmployeeHandle& found) {
  items.RemoveAt(static_cast<std::int32_t>(found.key));
}

void MemoryStore::SetAddressAt(const EmployeeHandle& found,
                               const char* address) {
  At(found).SetAddress(address);
}

void MemoryStore::SetSalaryAt(const EmployeeHandle& found,
                              std::int32_t salary) {
  KindCast<RegularEmployee>(At(found)).SetSalary(salary);
}

void MemoryStore::SetDaysWorkedAt(const EmployeeHandle& found,
                                  std::int32_t days) {
  KindCast<TemporaryEmployee>(At(found)).SetDaysWorked(days);
}

void MemoryStore::SetSalesVolumeAt(const EmployeeHandle& found,
                                   std::int32_t volume) {
  KindCast<SalesEmployee>(At(found)).SetSalesVolume(volume);
}

void MemoryStore::ListAll(TableRows& rows) {
  std::int64_t position = 0;
  items.ForEach([&rows, &position, this](const Employee& employee) {
    rows.Row(position++, employee, rates);
  });
}
