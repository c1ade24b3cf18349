// Portable: the tables are generated at build time (tools/cp949_tables.cc).
// Code page 949 and Unicode, a character at a time by one table lookup each
// way. The tables are read off the build machine's own CP949 codec when the
// program is built, so the program takes and makes the characters that
// codec does (in the Windows build also what Windows' code page 949 adds,
// and the program took from it before); nothing is loaded or built when the
// program starts. The whole-text conversions are in text_conversion.h.
#ifndef PLATFORM_CP949_UNICODE_H_
#define PLATFORM_CP949_UNICODE_H_

#include <cstddef>
#include <cstdint>

#include "text/cp949.h"

namespace cp949_unicode {

inline constexpr int kFirstLead = 0x81;
inline constexpr int kLeads = 0xFE - kFirstLead + 1;
inline constexpr int kFirstTrail = 0x41;
inline constexpr int kTrails = 0xFE - kFirstTrail + 1;

/// The code point of each pair, by lead and trail byte; 0 where none.
extern const std::uint16_t kDecoded[kLeads][kTrails];
/// The UTF-8 of each pair, by lead byte times 0x100 plus trail byte, less
/// 0x8000: its bytes from the lowest byte of the value up and their count in
/// the top byte; 0 where the pair is none, leads 80 and FF included.
extern const std::uint32_t kUtf8Of[128 * 256];
/// Which page of kPages holds each 256 code points of the basic plane; the
/// code points CP949 has none of share page 0, which is empty.
extern const std::uint8_t kPageOf[256];
/// The CP949 of each code point of a page: 0 for none, a value below 0x100
/// for that single byte, any other for its lead and trail byte.
extern const std::uint16_t kPages[][256];
/// Whether a lead byte and a trail byte that name no character are one
/// unknown character; where not, the byte after the lead is read anew.
extern const bool kBadPairTakesBoth;

/// Marks a front of CP949 text that is no character, which becomes "?".
inline constexpr char32_t kNoCharacter = 0xFFFFFFFF;

/// The character at the front of CP949 text and the bytes it takes.
struct Front {
  char32_t code;       ///< kNoCharacter for a byte or pair that is none
  std::size_t length;  ///< 0 for a lead byte ending text that goes on
};

/// The character at the front of `bytes`, `left` of them (at least one).
/// A lead byte that ends them waits for its partner unless `final`.
inline Front FrontOf(const unsigned char* bytes, std::size_t left, bool final) {
  const unsigned char byte = bytes[0];
  if (byte < 0x80) return {byte, 1};
  if (!cp949::IsLeadByte(byte)) return {kNoCharacter, 1};
  if (left == 1) return {kNoCharacter, final ? std::size_t{1} : 0};
  const unsigned char trail = bytes[1];
  const std::uint16_t code =
      trail >= kFirstTrail && trail <= 0xFE
          ? kDecoded[byte - kFirstLead][trail - kFirstTrail]
          : 0;
  if (code != 0) return {code, 2};
  return {kNoCharacter,
          kBadPairTakesBoth && cp949::IsTrailByte(trail) ? std::size_t{2} : 1};
}

/// The CP949 of code point `code`, which is 0x80 or above: 0 when CP949
/// lacks it, below 0x100 a single byte, else the lead byte times 0x100 and
/// the trail byte.
inline std::uint16_t EncodingOf(char32_t code) {
  return code > 0xFFFF ? 0 : kPages[kPageOf[code >> 8]][code & 0xFF];
}

}  // namespace cp949_unicode

#endif  // PLATFORM_CP949_UNICODE_H_
