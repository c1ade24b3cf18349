// What the program knows of code page 949: which bytes start a two-byte
// character, which can end one, and how much of a text fits a limit without
// splitting a character. Texts are kept and compared as CP949 bytes, so every
// limit on a typed answer is a limit in bytes that must fall between
// characters.
#ifndef TEXT_CP949_H_
#define TEXT_CP949_H_

#include <cstddef>
#include <string_view>

namespace cp949 {

/// A byte that starts a two-byte character.
constexpr bool IsLeadByte(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}

/// A byte that can end a two-byte character.
constexpr bool IsTrailByte(unsigned char byte) {
  return (byte >= 0x41 && byte <= 0x5A) || (byte >= 0x61 && byte <= 0x7A) ||
         (byte >= 0x81 && byte <= 0xFE);
}

/// Length of the longest front of `text` that is whole characters and fits
/// in `limit` bytes. A lead byte and whatever byte follows it count as one
/// character; a lead byte that ends `text` counts alone.
constexpr std::size_t FittingPrefix(std::string_view text, std::size_t limit) {
  // A text within the limit fits whole, however its characters fall.
  if (text.size() <= limit) return text.size();
  std::size_t end = 0;
  while (end < text.size()) {
    const bool pair = IsLeadByte(static_cast<unsigned char>(text[end])) &&
                      end + 1 < text.size();
    const std::size_t next = end + (pair ? 2 : 1);
    if (next > limit) break;
    end = next;
  }
  return end;
}

}  // namespace cp949

#endif  // TEXT_CP949_H_
