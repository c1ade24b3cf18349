#include "register/employee_slots.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace {

constexpr std::int32_t kCapacityStep = 5;
constexpr std::uint32_t kFirstBuckets = 8;

}  // namespace

std::uint32_t HashOfName(const char* name) {
  std::uint32_t hash = 2166136261u;
  for (const char* p = name; *p != '\0'; ++p) {
    hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
  }
  // MurmurHash3's finaliser: FNV-1a alone leaves its low bits, which pick the
  // bucket, alike for names that differ only in their last bytes.
  hash ^= hash >> 16;
  hash *= 0x85ebca6bu;
  hash ^= hash >> 13;
  hash *= 0xc2b2ae35u;
  hash ^= hash >> 16;
  return hash;
}

EmployeeSlots::EmployeeSlots(Hasher hasher, Reallocator reallocator)
    : slots_(reallocator),
      live_(reallocator),
      buckets_(reallocator),
      hasher_(hasher) {
  slots_.Resize(kCapacityStep);
  live_.Reserve(kCapacityStep);
  buckets_.Resize(kFirstBuckets);
  allocated_ = kCapacityStep;
  capacity_ = kCapacityStep;
  bucket_count_ = kFirstBuckets;
  std::fill(buckets_.data(), buckets_.data() + bucket_count_, kNone);
}

EmployeeSlots::~EmployeeSlots() {
  for (std::int32_t slot = 0; slot < used_; ++slot) {
    delete slots_[slot].Held();
  }
}

template <typename IsNamed>
EmployeeSlots::NameEntry EmployeeSlots::FindEntry(std::uint32_t hash,
                                                  IsNamed is_named) const {
  NameEntry entry{hash & (bucket_count_ - 1), kNone, kNone};
  for (std::uint32_t last = buckets_[entry.bucket]; last != kNone;
       last = slots_[last].next_name) {
    const Slot& chained = slots_[last];
    // The last slot of a ring may be empty; the first never is. Another
    // name of the same hash is told apart by its bytes.
    if (chained.hash == hash && is_named(*slots_[chained.same_name].Held())) {
      entry.last = last;
      return entry;
    }
    entry.previous = last;
  }
  return entry;
}

// The employee in `slot` is read only to tell his name from another of the
// same hash, so reindexing reads hardly any employee.
EmployeeSlots::NameEntry EmployeeSlots::EntryOf(std::uint32_t slot) const {
  const Employee& named = *slots_[slot].Held();
  return FindEntry(slots_[slot].hash, [&named](const Employee& first) {
    return first.HasName(named.Name().CStr());
  });
}

std::int32_t EmployeeSlots::SlotAt(std::int32_t index) const {
  if (index != known_index_) {
    known_slot_ = live_.Select(index);
    known_index_ = index;
  }
  return known_slot_;
}

std::uint32_t& EmployeeSlots::LinkTo(const NameEntry& entry) {
  return entry.previous == kNone ? buckets_[entry.bucket]
                                 : slots_[entry.previous].next_name;
}

// The new slot, its hash already set, becomes the last of its name's ring,
// and takes the ring's place in the bucket.
void EmployeeSlots::Index(std::uint32_t slot) {
  Slot& added = slots_[slot];
  const NameEntry entry = EntryOf(slot);
  std::uint32_t& link = LinkTo(entry);
  if (entry.last == kNone) {
    added.same_name = slot;
    added.next_name = link;
    ++names_;
  } else {
    Slot& last = slots_[entry.last];
    added.same_name = last.same_name;
    added.next_name = last.next_name;
    last.same_name = slot;
  }
  link = slot;
}

// Called before the slot is emptied. Only the first of a name moves the
// ring on, past every emptied slot up to the next employee, so each emptied
// slot is passed over once.
void EmployeeSlots::Unindex(std::uint32_t slot) {
  const NameEntry entry = EntryOf(slot);
  Slot& last = slots_[entry.last];
  if (last.same_name != slot) return;
  std::uint32_t next = slots_[slot].same_name;
  while (next != entry.last && slots_[next].Held() == nullptr) {
    next = slots_[next].same_name;
  }
  if (next == slot || slots_[next].Held() == nullptr) {
    LinkTo(entry) = last.next_name;  // nobody of that name is left
    --names_;
  } else {
    last.same_name = next;
  }
}

void EmployeeSlots::Append(std::unique_ptr<Employee> employee) {
  // Every allocation comes first, so that a failure changes nothing.
  if (used_ == allocated_) {
    const std::int32_t grown = allocated_ + kCapacityStep;
    slots_.Resize(static_cast<std::size_t>(grown));
    live_.Reserve(grown);
    allocated_ = grown;
  }
  // A fuller table is only slower, so failing to grow it is no failure.
  if (names_ >= bucket_count_ && bucket_count_ <= UINT32_MAX / 4 &&
      buckets_.TryResize(std::size_t{bucket_count_} * 2)) {
    bucket_count_ *= 2;
    Reindex();
  }
  const auto slot = static_cast<std::uint32_t>(used_++);
  slots_[slot].hash = hasher_(employee->Name().CStr());
  slots_[slot].Hold(employee.release());
  live_.Push();
  Index(slot);
  if (count_ == capacity_) capacity_ += kCapacityStep;
  ++count_;
}

std::int32_t EmployeeSlots::FindByName(const char* name) const {
  const NameEntry entry =
      FindEntry(hasher_(name),
                [name](const Employee& first) { return first.HasName(name); });
  if (entry.last == kNone) return -1;
  known_slot_ = static_cast<std::int32_t>(slots_[entry.last].same_name);
  known_index_ = live_.Rank(known_slot_);
  return known_index_;
}

void EmployeeSlots::RemoveAt(std::int32_t index) {
  const std::int32_t slot = SlotAt(index);
  known_index_ = -1;
  Unindex(static_cast<std::uint32_t>(slot));
  const std::unique_ptr<Employee> removed(slots_[slot].Held());
  slots_[slot].Hold(nullptr);
  live_.Kill(slot);
  --count_;
  // Compacting costs one pass over the slots in use, paid for by the
  // removals that emptied at least half of them.
  if (used_ - count_ > count_) Compact();
}

void EmployeeSlots::Compact() {
  std::int32_t kept = 0;
  for (std::int32_t slot = 0; slot < used_; ++slot) {
    if (slots_[slot].Held() != nullptr) slots_[kept++] = slots_[slot];
  }
  used_ = kept;
  live_.Reset(kept);
  Reindex();
}

void EmployeeSlots::Reindex() {
  std::fill(buckets_.data(), buckets_.data() + bucket_count_, kNone);
  names_ = 0;
  for (std::int32_t slot = 0; slot < used_; ++slot) {
    if (slots_[slot].Held() != nullptr) {
      Index(static_cast<std::uint32_t>(slot));
    }
  }
}
