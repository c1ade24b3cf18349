#include "records/employee.h"

#include <ostream>

#include "records/field_writer.h"

Employee::Employee(const char* name, const char* residentNumber,
                   const char* address, const Date& hireDate)
    : name(name),
      residentNumber(residentNumber),
      address(address),
      hireDate(hireDate) {}

void Employee::PrintRecord(std::ostream& out, const PayRates& rates) const {
  FieldWriter(out)
      .Left(KindName(), 6, " ")
      .Left(name.View(), 6, " ")
      .Left(residentNumber.View(), 14, " ")
      .Left(address.View(), 24, " ")
      .Left(hireDate.year(), 4, ".")
      .Left(hireDate.month(), 2, ".")
      .Left(hireDate.day(), 2, "  ")
      .Right(ComputePay(rates), 4, "만원");
  // Later insertions find the stream as padded insertions of these fields
  // would leave it: right adjustment in force, no width pending.
  out.setf(std::ios::right, std::ios::adjustfield);
  out.width(0);
}

RegularEmployee::RegularEmployee(const char* name, const char* residentNumber,
                                 const char* address, const Date& hireDate,
                                 std::int32_t salary)
    : Employee(name, residentNumber, address, hireDate), salary(salary) {}

const char* RegularEmployee::KindName() const { return "일반직"; }

SalesEmployee::SalesEmployee(const char* name, const char* residentNumber,
                             const char* address, const Date& hireDate,
                             std::int32_t salary, std::int32_t salesVolume)
    : RegularEmployee(name, residentNumber, address, hireDate, salary),
      salesVolume(salesVolume) {}

// Each step rounds to double; the sum of two 32-bit figures scaled by a
// 32-bit rate stays far inside the 64-bit range, so the truncation is defined.
std::int64_t SalesEmployee::ComputePay(const PayRates& rates) const {
  const double commission = salesVolume * rates.commissionRate;
  const double sum =
      commission + static_cast<double>(RegularEmployee::ComputePay(rates));
  return static_cast<std::int64_t>(sum);
}

const char* SalesEmployee::KindName() const { return "세일즈"; }

TemporaryEmployee::TemporaryEmployee(const char* name,
                                     const char* residentNumber,
                                     const char* address, const Date& hireDate,
                                     std::int32_t daysWorked)
    : Employee(name, residentNumber, address, hireDate),
      daysWorked(daysWorked) {}

std::int64_t TemporaryEmployee::ComputePay(const PayRates& rates) const {
  return static_cast<std::int64_t>(daysWorked) * rates.dailyWage;
}

const char* TemporaryEmployee::KindName() const { return "임시직"; }
