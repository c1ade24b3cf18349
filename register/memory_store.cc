/*
 * Keeps the run's employees in `items` and turns each handle back into a position to reach them.
 * The key is used as it stands, so after RemoveAt an older handle to a later employee points one
 * place too far. Running out of memory leaves as an exception, not as an outcome.
 */
#include "register/memory_store.h"

#include <utility>

ChangeOutcome MemoryStore::Append(std::unique_ptr<Employee> employee) {
  items.Append(std::move(employee));
  return ChangeOutcome::kDone;
}

// Nothing else changes the register of this run between a search and the
// change it leads to, so the position found is the employee found.
std::optional<EmployeeHandle> MemoryStore::FindByName(const char* name) {
  const std::int32_t index = items.FindByName(name);
  // Only -1 means no match; position 0 is the first employee and a valid key.
  if (index == -1) return std::nullopt;
  return EmployeeHandle{index, 0};
}

const Employee& MemoryStore::EmployeeAt(const EmployeeHandle& found) {
  return At(found);
}

ChangeOutcome MemoryStore::RemoveAt(const EmployeeHandle& found) {
  items.RemoveAt(static_cast<std::int32_t>(found.key));
  return ChangeOutcome::kDone;
}

ChangeOutcome MemoryStore::SetAddressAt(const EmployeeHandle& found,
                                        const char* address) {
  At(found).SetAddress(address);
  return ChangeOutcome::kDone;
}

ChangeOutcome MemoryStore::SetSalaryAt(const EmployeeHandle& found,
                                       std::int32_t salary) {
  KindCast<RegularEmployee>(At(found)).SetSalary(salary);
  return ChangeOutcome::kDone;
}

ChangeOutcome MemoryStore::SetDaysWorkedAt(const EmployeeHandle& found,
                                           std::int32_t days) {
  KindCast<TemporaryEmployee>(At(found)).SetDaysWorked(days);
  return ChangeOutcome::kDone;
}

ChangeOutcome MemoryStore::SetSalesVolumeAt(const EmployeeHandle& found,
                                            std::int32_t volume) {
  // The handle carries no kind, so the caller must already know that this is a sales employee.
  KindCast<SalesEmployee>(At(found)).SetSalesVolume(volume);
  return ChangeOutcome::kDone;
}

bool MemoryStore::ListAll(TableRows& rows) {
  std::int64_t position = 0;
  items.ForEach([&rows, &position, this](const Employee& employee) {
    rows.Row(position++, employee, rates);
  });
  return true;
}
