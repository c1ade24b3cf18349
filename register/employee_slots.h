// The register's storage: one slot per employee, in the order added, and
// beside the slots an array of name fingerprints, so that a search by name
// reads one contiguous array and looks at an employee only where the
// fingerprint of its name matches.
#ifndef REGISTER_EMPLOYEE_SLOTS_H_
#define REGISTER_EMPLOYEE_SLOTS_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "records/employee.h"

/// A short digest of a name's bytes: equal names have equal fingerprints.
using NameFingerprint = std::uint16_t;

/// The fingerprint of the NUL-terminated `name`: 32-bit FNV-1a, both halves
/// folded into one.
NameFingerprint FingerprintOf(const char* name);

/// Owns the employees of the register in insertion order; 5, 10, 15, ...
/// slots, never fewer.
class EmployeeSlots {
 public:
  using Fingerprinter = NameFingerprint (*)(const char* name);
  using Reallocator = void* (*)(void* memory, std::size_t size);

  /// Room for 5 employees. Tests may replace how names are fingerprinted and
  /// how the arrays are resized; the reallocator behaves as std::realloc.
  explicit EmployeeSlots(Fingerprinter fingerprinter = FingerprintOf,
                         Reallocator reallocator = std::realloc);
  EmployeeSlots(const EmployeeSlots&) = delete;
  EmployeeSlots& operator=(const EmployeeSlots&) = delete;
  /// Destroys every employee held.
  ~EmployeeSlots();

  std::int32_t Count() const { return count_; }
  std::int32_t Capacity() const { return capacity_; }
  /// The employee at `index`, 0 <= index < Count().
  Employee* operator[](std::int32_t index) const { return items_[index]; }

  /// Takes `employee` into the slot after the last, growing by 5 slots when
  /// full. If the slots cannot grow, throws std::bad_alloc, the employee is
  /// destroyed and the slots are as they were.
  void Append(std::unique_ptr<Employee> employee);
  /// Index of the first employee named exactly `name`, or -1.
  std::int32_t FindByName(const char* name) const;
  /// Destroys the employee at `index`; the later ones move up by one.
  void RemoveAt(std::int32_t index);

 private:
  struct Free {
    void operator()(void* memory) const { std::free(memory); }
  };
  template <typename T>
  using Array = std::unique_ptr<T[], Free>;

  void Grow();
  template <typename T>
  void Resize(Array<T>& array, std::int32_t size);
  std::int32_t NextCandidate(std::int32_t from, NameFingerprint wanted) const;

  // Plain pointers, so that growth and removal move the slots with realloc
  // and memmove; the destructor deletes the employees they point to.
  Array<Employee*> items_;
  Array<NameFingerprint> fingerprints_;
  std::int32_t capacity_ = 0;
  std::int32_t count_ = 0;
  Fingerprinter fingerprinter_;
  Reallocator reallocator_;
};

#endif  // REGISTER_EMPLOYEE_SLOTS_H_
