// The three kinds of employee and their pay rules. Every employee shares a
// name, a resident number, an address and a hire date; each kind adds the
// figure its pay is computed from. Pay is never stored: it is computed from
// the record and the register's class-wide rates whenever it is asked for.
#ifndef RECORDS_EMPLOYEE_H_
#define RECORDS_EMPLOYEE_H_

#include <cassert>
#include <cstdint>
#include <iosfwd>

#include "records/values.h"

/// Which of the three kinds an employee is.
enum class EmployeeKind { kRegular, kTemporary, kSales };

/// The commission rate of every sales employee in a new register.
inline constexpr double kStartCommissionRate = 1.3;
/// The daily wage of every temporary employee in a new register, in 만원.
inline constexpr std::int32_t kStartDailyWage = 1;

/// The two class-wide rates: one for every sales employee, one for every
/// temporary employee. The register holds them; pay is computed with them.
struct PayRates {
  /// Only the starting rate has a fraction: every change is a whole number.
  double commissionRate = kStartCommissionRate;
  std::int32_t dailyWage = kStartDailyWage;
};

/// The common part of every employee; Kind() tells the kinds apart.
class Employee {
 public:
  Employee(const char* name, const char* residentNumber, const char* address,
           const Date& hireDate);
  Employee(const Employee&) = delete;
  Employee& operator=(const Employee&) = delete;
  virtual ~Employee() = default;

  /// Pay in units of 10,000 won under `rates`.
  virtual std::int64_t ComputePay(const PayRates& rates) const = 0;
  /// The kind's name, exactly 6 bytes of code page 949.
  virtual const char* KindName() const = 0;
  /// The kind, for code that acts on one kind's own fields.
  virtual EmployeeKind Kind() const = 0;

  /// A copy of the name.
  String GetName() const { return name; }
  /// A copy of the address.
  String GetAddress() const { return address; }
  /// The name itself, for writing it out without a copy.
  const String& Name() const { return name; }
  /// The address itself, for writing it out without a copy.
  const String& Address() const { return address; }
  void SetAddress(const char* text) { address = text; }
  /// True when the name equals `text` byte for byte (no copy is made).
  bool HasName(const char* text) const { return name.Compare(text) == 0; }

  /// The hire date.
  const Date& HireDate() const { return hireDate; }
  /// The resident number itself, for writing it out without a copy.
  const String& ResidentNumber() const { return residentNumber; }

  /// Writes the one-line record (no line break), its pay under `rates`;
  /// leaves right adjustment on.
  void PrintRecord(std::ostream& out, const PayRates& rates) const;

 private:
  String name;
  String residentNumber;
  String address;
  Date hireDate;
};

/// Staff on a monthly salary.
class RegularEmployee : public Employee {
 public:
  RegularEmployee(const char* name, const char* residentNumber,
                  const char* address, const Date& hireDate,
                  std::int32_t salary);

  /// True for the kinds that are regular employees (sales staff are too).
  static bool Includes(EmployeeKind kind) {
    return kind == EmployeeKind::kRegular || kind == EmployeeKind::kSales;
  }

  std::int64_t ComputePay(const PayRates&) const override { return salary; }
  const char* KindName() const override;
  EmployeeKind Kind() const override { return EmployeeKind::kRegular; }

  std::int32_t GetSalary() const { return salary; }
  void SetSalary(std::int32_t value) { salary = value; }

 private:
  std::int32_t salary;
};

/// Sales staff: a regular salary plus a commission on the sales volume.
class SalesEmployee : public RegularEmployee {
 public:
  SalesEmployee(const char* name, const char* residentNumber,
                const char* address, const Date& hireDate, std::int32_t salary,
                std::int32_t salesVolume);

  static bool Includes(EmployeeKind kind) {
    return kind == EmployeeKind::kSales;
  }

  std::int64_t ComputePay(const PayRates& rates) const override;
  const char* KindName() const override;
  EmployeeKind Kind() const override { return EmployeeKind::kSales; }

  std::int32_t GetSalesVolume() const { return salesVolume; }
  void SetSalesVolume(std::int32_t value) { salesVolume = value; }

 private:
  std::int32_t salesVolume;
};

/// Temporary staff paid per day worked.
class TemporaryEmployee : public Employee {
 public:
  TemporaryEmployee(const char* name, const char* residentNumber,
                    const char* address, const Date& hireDate,
                    std::int32_t daysWorked);

  static bool Includes(EmployeeKind kind) {
    return kind == EmployeeKind::kTemporary;
  }

  std::int64_t ComputePay(const PayRates& rates) const override;
  const char* KindName() const override;
  EmployeeKind Kind() const override { return EmployeeKind::kTemporary; }

  std::int32_t GetDaysWorked() const { return daysWorked; }
  void SetDaysWorked(std::int32_t value) { daysWorked = value; }

 private:
  std::int32_t daysWorked;
};

/// `employee` as the kind `Kind`; asserts that it is one.
template <typename Kind>
Kind& KindCast(Employee& employee) {
  assert(Kind::Includes(employee.Kind()));
  return static_cast<Kind&>(employee);
}

/// `employee` as the kind `Kind`; asserts that it is one.
template <typename Kind>
const Kind& KindCast(const Employee& employee) {
  assert(Kind::Includes(employee.Kind()));
  return static_cast<const Kind&>(employee);
}

#endif  // RECORDS_EMPLOYEE_H_
