#include "register/live_slots.h"

#include <algorithm>
#include <bitset>

namespace {

std::int32_t Ones(std::uint64_t word) {
  return static_cast<std::int32_t>(std::bitset<64>(word).count());
}

std::int32_t LowestBit(std::int32_t i) { return i & -i; }

// The highest power of two not above `n`, or 0.
std::int32_t TopStep(std::int32_t n) {
  std::int32_t step = 1;
  while (step <= n / 2) step *= 2;
  return n == 0 ? 0 : step;
}

}  // namespace

// Doubling keeps the copies of both arrays linear in the slots pushed.
void LiveSlots::Reserve(std::int32_t slots) {
  const std::int32_t needed = (slots + 63) / 64;
  if (needed <= reserved_words_) return;
  const std::int32_t words = std::max(needed, reserved_words_ * 2);
  words_.Resize(static_cast<std::size_t>(words));
  counts_.Resize(static_cast<std::size_t>(words));
  reserved_words_ = words;
}

void LiveSlots::Push() {
  const std::int32_t word = WordOf(size_);
  if (BitOf(size_) == 0) {
    // A new last node of the tree covers words before it too.
    words_[word] = 0;
    const std::int32_t node = word + 1;
    counts_[word] = LiveBefore(word) - LiveBefore(node - LowestBit(node));
  }
  words_[word] |= std::uint64_t{1} << BitOf(size_);
  AddToCount(word, 1);
  ++size_;
}

void LiveSlots::Kill(std::int32_t slot) {
  words_[WordOf(slot)] &= ~(std::uint64_t{1} << BitOf(slot));
  AddToCount(WordOf(slot), -1);
}

std::int32_t LiveSlots::Rank(std::int32_t slot) const {
  const std::uint64_t before = (std::uint64_t{1} << BitOf(slot)) - 1;
  return LiveBefore(WordOf(slot)) + Ones(words_[WordOf(slot)] & before);
}

std::int32_t LiveSlots::Select(std::int32_t rank) const {
  const std::int32_t words = WordOf(size_ + 63);
  // Down the tree: the longest run of whole words with at most `rank` live
  // slots; the slot wanted is in the word after it.
  std::int32_t word = 0;
  for (std::int32_t step = TopStep(words); step > 0; step /= 2) {
    if (word + step <= words && counts_[word + step - 1] <= rank) {
      word += step;
      rank -= counts_[word - 1];
    }
  }
  std::uint64_t bits = words_[word];
  for (; rank > 0; --rank) bits &= bits - 1;
  std::int32_t bit = 0;
  while ((bits >> bit & 1) == 0) ++bit;
  return word * 64 + bit;
}

void LiveSlots::Reset(std::int32_t live) {
  size_ = live;
  const std::int32_t words = WordOf(live + 63);
  for (std::int32_t w = 0; w < words; ++w) {
    const std::int32_t ones = std::min(64, live - w * 64);
    words_[w] = ones == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << ones) - 1;
    counts_[w] = ones;
  }
  // Each node passes its sum on to the one node that covers it.
  for (std::int32_t node = 1; node <= words; ++node) {
    const std::int32_t parent = node + LowestBit(node);
    if (parent <= words) counts_[parent - 1] += counts_[node - 1];
  }
}

std::int32_t LiveSlots::LiveBefore(std::int32_t words) const {
  std::int32_t live = 0;
  for (std::int32_t node = words; node > 0; node -= LowestBit(node)) {
    live += counts_[node - 1];
  }
  return live;
}

void LiveSlots::AddToCount(std::int32_t word, std::int32_t change) {
  const std::int32_t words =
      WordOf(size_ + 63) > word ? WordOf(size_ + 63) : word + 1;
  for (std::int32_t node = word + 1; node <= words; node += LowestBit(node)) {
    counts_[node - 1] += change;
  }
}
