/*
 * Reads input in pieces, counts the question marks put in across refills of a buffer, and resumes
 * a stopped filter.
 */
#include "platform/input_source.h"

#include <algorithm>

// A read never waits for more than the next byte.
std::streamsize ReadPiece(std::streambuf& source, char* piece,
                          std::streamsize size) {
  using Traits = std::streambuf::traits_type;
  const int first = source.sbumpc();
  if (Traits::eq_int_type(first, Traits::eof())) return 0;
  piece[0] = Traits::to_char_type(first);
  // in_avail() may be -1, which counts as 0 here; `size` must be at least 1.
  const std::streamsize ready =
      std::clamp<std::streamsize>(source.in_avail(), 0, size - 1);
  return 1 + source.sgetn(piece + 1, ready);
}

std::uint64_t ReplacementPlaces::Read(std::size_t read) const {
  // The places must ascend: with places 2 and 5, a `read` of 5 counts one, as byte 5 is not yet
  // taken.
  const auto taken = std::lower_bound(places_.begin(), places_.end(), read);
  return before_ + static_cast<std::uint64_t>(taken - places_.begin());
}

void ReplacementPlaces::NewBytes(std::size_t read) {
  before_ = Read(read);
  places_.clear();
}

void InputFilter::Resume() {
  Reset();
  source_.Resume();
}
