// Portable: platform/text_conversion.cc, over cp949_unicode.h.
// Code page 949 to UTF-8 and back, whole buffers at a time, by the tables
// of cp949_unicode.h: one lookup per character, nothing allocated but the
// output when it is a string. Used where a stream or a name speaks UTF-8
// while the program speaks CP949.
#ifndef PLATFORM_TEXT_CONVERSION_H_
#define PLATFORM_TEXT_CONVERSION_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text_conversion {

/// How many of the eight bytes at `bytes` come before the first that is not
/// ASCII; 8 when all are.
inline std::size_t AsciiFront(const unsigned char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  const std::uint64_t high = word & 0x8080808080808080U;
  if (high == 0) return 8;
  constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
  return static_cast<std::size_t>(kLittleEndian ? __builtin_ctzll(high)
                                                : __builtin_clzll(high)) /
         8;
}

/// What a conversion into a buffer took and made.
struct Converted {
  std::size_t taken;     ///< bytes of the input converted
  std::size_t made;      ///< bytes written to the output
  std::size_t replaced;  ///< how many of them are a "?" put in
};

/// The most UTF-8 that `size` bytes of CP949 can become: three bytes for
/// each pair.
constexpr std::size_t Utf8Room(std::size_t size) { return size + size / 2; }

/// Converts the front of CP949 `bytes` into UTF-8 at `out`, which has room
/// for `room` bytes, as far as whole characters fit; a lead byte that ends
/// `bytes` is left for the next call unless `final`. A byte that starts no
/// CP949 character, or a pair that is none, becomes one "?". The room past
/// what is made may be written over.
Converted ToUtf8(std::string_view bytes, bool final, char* out,
                 std::size_t room);

/// Appends the UTF-8 of the front of CP949 `bytes` to `out` and returns how
/// many bytes it took, as ToUtf8() converts them.
std::size_t AppendUtf8(std::string_view bytes, bool final, std::string& out);

/// Appends the CP949 of the front of UTF-8 `utf8` to `out` and returns how
/// many bytes it took; a character cut short at the end is left for the
/// next call unless `final`, as long as every byte of it so far can go on
/// it. Each character CP949 lacks becomes one "?", and so does each broken
/// sequence, as far as its bytes go together (SkipUtf8Sequence()); where
/// each such "?" went in `out` is added to `replaced` when that is given.
std::size_t AppendCp949(std::string_view utf8, bool final, std::string& out,
                        std::vector<std::size_t>* replaced);

/// Appends the CP949 of `utf8`, which is whole and valid UTF-8, to `out`;
/// each character CP949 lacks becomes one "?", whose place in `out` is
/// added to `replaced` when that is given.
void AppendCp949(std::string_view utf8, std::string& out,
                 std::vector<std::size_t>* replaced = nullptr);

/// The UTF-8 of CP949 `bytes`, or nothing when any of them is no character.
std::optional<std::string> ExactUtf8(std::string_view bytes);

/// The CP949 of UTF-8 `utf8`, or nothing when any of it is not UTF-8 or is
/// a character CP949 lacks.
std::optional<std::string> ExactCp949(std::string_view utf8);

/// How many bytes of a broken UTF-8 sequence at the front of `bytes` (of
/// `left`, at least one) make its one "?": the lead byte and the bytes that
/// continue it, up to the length the lead byte gives.
std::size_t SkipUtf8Sequence(const unsigned char* bytes, std::size_t left);

}  // namespace text_conversion

#endif  // PLATFORM_TEXT_CONVERSION_H_
