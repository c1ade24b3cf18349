// The register's storage: the employees in the order added, found by name
// through a hash index and by position through a count of the slots in use.
//
// Slots are never moved to close a gap: a removed employee leaves an empty
// slot behind, and once empty slots outnumber employees, one pass moves the
// employees down over them and indexes them anew. An employee's position is
// the number of employees in the slots before his.
//
// The name index chains, per hash bucket, one slot for each distinct name;
// the employees of one name form a ring in the order added, through which
// that slot (the last one added) leads to the first, the one a search finds.
// A removed employee who is not the first of his name stays in the ring as an
// empty slot until the first is removed and the ring passes over it.
//
// Each slot keeps the hash of its name beside its links, so that a search
// walks a chain without reading any employee, and reads one only where the
// hashes are equal.
#ifndef REGISTER_EMPLOYEE_SLOTS_H_
#define REGISTER_EMPLOYEE_SLOTS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "records/employee.h"
#include "register/grown_array.h"
#include "register/live_slots.h"

/// A 32-bit hash of the NUL-terminated `name`: FNV-1a, then mixed so that
/// every bit counts in the low ones.
std::uint32_t HashOfName(const char* name);

/// Owns the employees of the register in insertion order. Its capacity is
/// 5, 10, 15, ...: 5 more whenever an employee is added to a full register,
/// never fewer.
class EmployeeSlots {
 public:
  using Hasher = std::uint32_t (*)(const char* name);

  /// Room for 5 employees. Tests may replace how names are hashed and how
  /// the arrays are resized; the reallocator behaves as std::realloc.
  explicit EmployeeSlots(Hasher hasher = HashOfName,
                         Reallocator reallocator = std::realloc);
  EmployeeSlots(const EmployeeSlots&) = delete;
  EmployeeSlots& operator=(const EmployeeSlots&) = delete;
  /// Destroys every employee held.
  ~EmployeeSlots();

  std::int32_t Count() const { return count_; }
  std::int32_t Capacity() const { return capacity_; }
  /// The employee at `index`, 0 <= index < Count().
  Employee* operator[](std::int32_t index) const {
    return slots_[SlotAt(index)].Held();
  }
  /// Calls `visit` with each employee, in order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (std::int32_t slot = 0; slot < used_; ++slot) {
      const Employee* const held = slots_[slot].Held();
      if (held != nullptr) visit(*held);
    }
  }

  /// Takes `employee` after the last one. If there is no memory for it,
  /// throws std::bad_alloc, the employee is destroyed and the slots are as
  /// they were.
  void Append(std::unique_ptr<Employee> employee);
  /// Index of the first employee named exactly `name`, or -1.
  std::int32_t FindByName(const char* name) const;
  /// Destroys the employee at `index`; the later ones move up by one.
  void RemoveAt(std::int32_t index);

 private:
  // The employee's pointer is kept as bytes, so that a slot is aligned as
  // its indices are and needs no padding: the hash costs four bytes, not
  // eight, and a search finds it, the links and the employee in one slot.
  struct Slot {
    // Of the slot's name, as the hasher gave it.
    std::uint32_t hash;
    // For the last slot of a name: the next name's in the bucket.
    std::uint32_t next_name;
    // The next slot of the same name's ring.
    std::uint32_t same_name;
    std::array<unsigned char, sizeof(void*)> employee;  // owned

    // The employee, null once removed.
    Employee* Held() const {
      Employee* held = nullptr;
      std::memcpy(&held, employee.data(), employee.size());
      return held;
    }
    void Hold(Employee* held) {
      std::memcpy(employee.data(), &held, employee.size());
    }
  };
  static_assert(sizeof(Slot) == 3 * sizeof(std::uint32_t) + sizeof(void*),
                "a slot has no padding");
  // The pointer's own size is meant.
  static_assert(sizeof(Employee*) ==  // NOLINT(bugprone-sizeof-expression)
                    sizeof(void*),
                "an employee's pointer fits the bytes kept for it");
  // Where a name's ring is chained in its bucket: the slot whose next_name
  // leads to it (kNone: the bucket itself does), and the ring's last slot
  // (kNone: the name is not held).
  struct NameEntry {
    std::uint32_t bucket;
    std::uint32_t previous;
    std::uint32_t last;
  };
  static constexpr std::uint32_t kNone = UINT32_MAX;

  std::int32_t SlotAt(std::int32_t index) const;
  // The entry of the name whose hash is `hash` and for which `is_named` holds
  // of its first employee; `is_named` is asked only where the hash is equal.
  template <typename IsNamed>
  NameEntry FindEntry(std::uint32_t hash, IsNamed is_named) const;
  NameEntry EntryOf(std::uint32_t slot) const;
  std::uint32_t& LinkTo(const NameEntry& entry);
  void Index(std::uint32_t slot);
  void Unindex(std::uint32_t slot);
  void Compact();
  void Reindex();

  GrownArray<Slot> slots_;
  std::int32_t allocated_ = 0;  // slots
  std::int32_t used_ = 0;       // slots, in use or empty
  std::int32_t count_ = 0;      // employees
  std::int32_t capacity_ = 0;
  LiveSlots live_;
  // The last position asked for or found and its slot: a dialogue finds an
  // employee and then works on the same index. Removals forget it.
  mutable std::int32_t known_index_ = -1;
  mutable std::int32_t known_slot_ = -1;
  // Heads of the name chains, a power of two of them.
  GrownArray<std::uint32_t> buckets_;
  std::uint32_t bucket_count_ = 0;
  std::uint32_t names_ = 0;  // distinct names held
  Hasher hasher_;
};

#endif  // REGISTER_EMPLOYEE_SLOTS_H_
