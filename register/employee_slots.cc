#include "register/employee_slots.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace {

constexpr std::int32_t kCapacityStep = 5;

// Fingerprints are compared a block at a time (see NextCandidate).
constexpr std::int32_t kScanBlock = 64;

}  // namespace

NameFingerprint FingerprintOf(const char* name) {
  std::uint32_t hash = 2166136261u;
  for (const char* p = name; *p != '\0'; ++p) {
    hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
  }
  return static_cast<NameFingerprint>(hash ^ (hash >> 16));
}

EmployeeSlots::EmployeeSlots(Fingerprinter fingerprinter,
                             Reallocator reallocator)
    : fingerprinter_(fingerprinter), reallocator_(reallocator) {
  Grow();
}

EmployeeSlots::~EmployeeSlots() {
  for (std::int32_t i = 0; i < count_; ++i) delete items_[i];
}

// realloc extends each array in place or moves it as one block. When the
// second array cannot grow, the first is merely larger than capacity_ says.
void EmployeeSlots::Grow() {
  const std::int32_t grown = capacity_ + kCapacityStep;
  Resize(items_, grown);
  Resize(fingerprints_, grown);
  capacity_ = grown;
}

// On failure the array is left as it was, as realloc leaves it.
template <typename T>
void EmployeeSlots::Resize(Array<T>& array, std::int32_t size) {
  // NOLINTNEXTLINE(bugprone-sizeof-expression): the slots' T is a pointer
  const std::size_t bytes = static_cast<std::size_t>(size) * sizeof(T);
  void* const resized = reallocator_(array.get(), bytes);
  if (resized == nullptr) throw std::bad_alloc();
  array.release();  // the old block is now resized or already freed
  array.reset(static_cast<T*>(resized));
}

void EmployeeSlots::Append(std::unique_ptr<Employee> employee) {
  // Names never change after an employee is made, so neither does this.
  const NameFingerprint fingerprint = fingerprinter_(employee->Name().CStr());
  if (count_ == capacity_) Grow();
  fingerprints_[count_] = fingerprint;
  items_[count_++] = employee.release();
}

std::int32_t EmployeeSlots::FindByName(const char* name) const {
  const NameFingerprint wanted = fingerprinter_(name);
  for (std::int32_t i = NextCandidate(0, wanted); i < count_;
       i = NextCandidate(i + 1, wanted)) {
    if (items_[i]->HasName(name)) return i;
  }
  return -1;
}

// The first index from `from` on whose fingerprint is `wanted`, or count_.
// Whole blocks are tested without an early exit, which the compiler turns
// into vector compares; only a block with a hit is then looked at one by one.
std::int32_t EmployeeSlots::NextCandidate(std::int32_t from,
                                          NameFingerprint wanted) const {
  std::int32_t i = from;
  for (; i + kScanBlock <= count_; i += kScanBlock) {
    // Counted in the fingerprints' own width, which keeps the vectors full.
    NameFingerprint matches = 0;
    for (std::int32_t j = i; j < i + kScanBlock; ++j) {
      matches += fingerprints_[j] == wanted;
    }
    if (matches != 0) break;
  }
  for (; i < count_; ++i) {
    if (fingerprints_[i] == wanted) return i;
  }
  return count_;
}

// Both copies are one memmove each: the elements are trivially copyable.
void EmployeeSlots::RemoveAt(std::int32_t index) {
  delete items_[index];
  Employee** const items = items_.get();
  NameFingerprint* const fingerprints = fingerprints_.get();
  std::copy(items + index + 1, items + count_, items + index);
  std::copy(fingerprints + index + 1, fingerprints + count_,
            fingerprints + index);
  --count_;
}
