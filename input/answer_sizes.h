// How much of each typed answer the dialogues keep: a buffer size N keeps at
// most N-1 bytes, cut between characters. The same thing has the same limit
// in every dialogue, so a name typed once finds the same employee anywhere.
#ifndef INPUT_ANSWER_SIZES_H_
#define INPUT_ANSWER_SIZES_H_

#include <cstddef>

/// A name, when adding, searching, changing and deleting: 9 bytes.
inline constexpr std::size_t kNameSize = 10;
/// A resident registration number: 19 bytes.
inline constexpr std::size_t kResidentNumberSize = 20;
/// An address, when adding and when changing it: 29 bytes.
inline constexpr std::size_t kAddressSize = 30;
/// A file name: 4,095 bytes, used whole; a longer one is refused, not cut.
inline constexpr std::size_t kFileNameSize = 4096;

#endif  // INPUT_ANSWER_SIZES_H_
