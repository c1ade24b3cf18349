// Which slots of a sequence are in use, with the two questions the register
// asks of them in logarithmic time: how many used slots come before a slot
// (its position in the register), and which slot holds a given position.
// A bit per slot, and over words of 64 bits a Fenwick tree of their counts.
#ifndef REGISTER_LIVE_SLOTS_H_
#define REGISTER_LIVE_SLOTS_H_

#include <cstdint>

#include "register/grown_array.h"

/// Slots 0 to Size()-1, each live or not; new slots come at the end.
class LiveSlots {
 public:
  explicit LiveSlots(Reallocator reallocator)
      : words_(reallocator), counts_(reallocator) {}

  std::int32_t Size() const { return size_; }
  /// Makes room for `slots` slots in all, so that Push() up to there cannot
  /// fail; throws std::bad_alloc, changing nothing, when it cannot.
  void Reserve(std::int32_t slots);
  /// Adds a live slot at the end; Reserve() must have made room for it.
  void Push();
  /// Makes a live slot not live.
  void Kill(std::int32_t slot);
  bool IsLive(std::int32_t slot) const {
    return (words_[WordOf(slot)] >> BitOf(slot) & 1) != 0;
  }
  /// The number of live slots before `slot`.
  std::int32_t Rank(std::int32_t slot) const;
  /// The live slot with `rank` live slots before it; rank < live slots.
  std::int32_t Select(std::int32_t rank) const;
  /// Leaves exactly the slots 0 to live-1, all live; allocates nothing.
  void Reset(std::int32_t live);

 private:
  static std::int32_t WordOf(std::int32_t slot) { return slot / 64; }
  static std::int32_t BitOf(std::int32_t slot) { return slot % 64; }
  // Live slots in the words before `words`.
  std::int32_t LiveBefore(std::int32_t words) const;
  void AddToCount(std::int32_t word, std::int32_t change);

  GrownArray<std::uint64_t> words_;
  // Fenwick tree, 1-based: counts_[i - 1] holds the live slots of the words
  // i - (i & -i) to i - 1.
  GrownArray<std::int32_t> counts_;
  std::int32_t size_ = 0;
  std::int32_t reserved_words_ = 0;
};

#endif  // REGISTER_LIVE_SLOTS_H_
