// The register of one run, kept in memory and gone when the run ends.
#ifndef REGISTER_MEMORY_STORE_H_
#define REGISTER_MEMORY_STORE_H_

#include <cstdint>
#include <memory>
#include <optional>

#include "records/employee.h"
#include "register/employee_slots.h"
#include "register/employee_store.h"

/// The employees in slots of this run's memory, a handle's key their
/// position; the rates start as every run's do. Nothing else changes it, so
/// no change is ever stale, and only running out of memory can fail.
class MemoryStore : public EmployeeStore {
 public:
  MemoryStore() = default;
  MemoryStore(const MemoryStore&) = delete;
  MemoryStore& operator=(const MemoryStore&) = delete;

  std::int32_t Count() const { return items.Count(); }
  /// 5, 10, 15, ...: 5 more whenever an employee is added to a full
  /// register.
  std::int32_t Capacity() const { return items.Capacity(); }

  ChangeOutcome Append(std::unique_ptr<Employee> employee) override;
  std::optional<EmployeeHandle> FindByName(const char* name) override;
  const Employee& EmployeeAt(const EmployeeHandle& found) override;
  ChangeOutcome RemoveAt(const EmployeeHandle& found) override;
  ChangeOutcome SetAddressAt(const EmployeeHandle& found,
                             const char* address) override;
  ChangeOutcome SetSalaryAt(const EmployeeHandle& found,
                            std::int32_t salary) override;
  ChangeOutcome SetDaysWorkedAt(const EmployeeHandle& found,
                                std::int32_t days) override;
  ChangeOutcome SetSalesVolumeAt(const EmployeeHandle& found,
                                 std::int32_t volume) override;
  PayRates Rates() override { return rates; }
  ChangeOutcome SetDailyWage(std::int32_t wage) override {
    rates.dailyWage = wage;
    return ChangeOutcome::kDone;
  }
  ChangeOutcome SetCommissionRate(std::int32_t rate) override {
    rates.commissionRate = rate;
    return ChangeOutcome::kDone;
  }
  bool ListAll(TableRows& rows) override;

 private:
  Employee& At(const EmployeeHandle& found) const {
    return *items[static_cast<std::int32_t>(found.key)];
  }

  EmployeeSlots items;
  PayRates rates;
};

#endif  // REGISTER_MEMORY_STORE_H_
