// The three kinds of employee and their pay rules. Every employee shares a
// name, a resident number, an address and a hire date; each kind adds the
// figure its pay is computed from. Pay is never stored: it is computed from
// the record and the class-wide rates whenever it is asked for.
#ifndef RECORDS_EMPLOYEE_H_
#define RECORDS_EMPLOYEE_H_

#include <cstdint>
#include <iosfwd>

#include "records/values.h"

/// The common part of every employee; kinds are told apart by KindName().
class Employee {
 public:
  Employee(const char* name, const char* residentNumber, const char* address,
           const Date& hireDate);
  Employee(const Employee&) = delete;
  Employee& operator=(const Employee&) = delete;
  virtual ~Employee() = default;

  /// Pay in units of 10,000 won, computed at the time of the call.
  virtual std::int64_t ComputePay() const = 0;
  /// The kind's name, exactly 6 bytes of code page 949.
  virtual const char* KindName() const = 0;

  /// A copy of the name.
  String GetName() const { return name; }
  /// A copy of the address.
  String GetAddress() const { return address; }
  void SetAddress(const char* text) { address = text; }
  /// True when the name equals `text` byte for byte (no copy is made).
  bool HasName(const char* text) const { return name.Compare(text) == 0; }

  /// Writes the one-line record (no line break); leaves right adjustment on.
  void PrintRecord(std::ostream& out) const;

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

  std::int64_t ComputePay() const override { return salary; }
  const char* KindName() const override;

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

  std::int64_t ComputePay() const override;
  const char* KindName() const override;

  std::int32_t GetSalesVolume() const { return salesVolume; }
  void SetSalesVolume(std::int32_t value) { salesVolume = value; }

  /// The rate shared by every sales employee; 1.3 at start.
  static double GetCommissionRate() { return commissionRate; }
  /// Makes `rate`, a whole number, the rate of every sales employee.
  static void SetCommissionRate(std::int32_t rate) { commissionRate = rate; }

 private:
  std::int32_t salesVolume;
  static double commissionRate;
  friend void ResetClassWideRates();
};

/// Temporary staff paid per day worked.
class TemporaryEmployee : public Employee {
 public:
  TemporaryEmployee(const char* name, const char* residentNumber,
                    const char* address, const Date& hireDate,
                    std::int32_t daysWorked);

  std::int64_t ComputePay() const override;
  const char* KindName() const override;

  std::int32_t GetDaysWorked() const { return daysWorked; }
  void SetDaysWorked(std::int32_t value) { daysWorked = value; }

  /// The wage per day shared by every temporary employee; 1 at start.
  static std::int32_t GetDailyWage() { return dailyWage; }
  static void SetDailyWage(std::int32_t wage) { dailyWage = wage; }

 private:
  std::int32_t daysWorked;
  static std::int32_t dailyWage;
};

/// Puts both class-wide rates back to their values at program start.
void ResetClassWideRates();

#endif  // RECORDS_EMPLOYEE_H_
