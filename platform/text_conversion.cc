#include "platform/text_conversion.h"

#include <cstdint>
#include <cstring>

#include "platform/cp949_unicode.h"

namespace text_conversion {
namespace {

constexpr char kReplacement = '?';

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// How many bytes a sequence with this lead byte claims; 0 for a byte that
// starts none. The leads past F4 claim the lengths of the old, longer forms,
// so that they too wait for their bytes before they are refused, as
// C libraries take them.
std::size_t ClaimedLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xF8 && lead <= 0xFB) return 5;
  if (lead >= 0xFC && lead <= 0xFD) return 6;
  return 0;
}

// The code point of a whole sequence of `length` bytes, or 0 when it is an
// overlong form, a surrogate or outside the basic plane, none of which has a
// CP949 form.
char32_t BasicCodeOf(const unsigned char* bytes, std::size_t length) {
  if (length == 2) {
    return static_cast<char32_t>((bytes[0] & 0x1F) << 6 | (bytes[1] & 0x3F));
  }
  if (length != 3) return 0;
  const auto code = static_cast<char32_t>(
      (bytes[0] & 0x0F) << 12 | (bytes[1] & 0x3F) << 6 | (bytes[2] & 0x3F));
  return code < 0x800 || (code >= 0xD800 && code <= 0xDFFF) ? 0 : code;
}

// The length of the UTF-8 of code point `code`, from U+0080 to U+FFFF.
std::size_t Utf8Length(char32_t code) { return code < 0x800 ? 2 : 3; }

// Writes the UTF-8 of code point `code`, from U+0080 to U+FFFF, at `out`.
void PutUtf8(char32_t code, char* out) {
  if (code < 0x800) {
    out[0] = static_cast<char>(0xC0 | code >> 6);
    out[1] = static_cast<char>(0x80 | (code & 0x3F));
    return;
  }
  out[0] = static_cast<char>(0xE0 | code >> 12);
  out[1] = static_cast<char>(0x80 | (code >> 6 & 0x3F));
  out[2] = static_cast<char>(0x80 | (code & 0x3F));
}

// Stores the ready UTF-8 of a pair (cp949_unicode::kUtf8Of) at `out` as one
// four-byte word, whose last byte is either past what is made or written
// over by what comes next.
void PutReady(std::uint32_t ready, char* out) {
  constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
  const std::uint32_t in_order =
      kLittleEndian ? ready : __builtin_bswap32(ready);
  std::memcpy(out, &in_order, sizeof in_order);
}

// UTF-8 into CP949, as far as `room` goes; places of the "?"s are counted
// from `base`.
Converted ToCp949(std::string_view utf8, bool final, char* out,
                  std::size_t room, std::vector<std::size_t>* replaced,
                  std::size_t base) {
  const auto* const in = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  std::size_t at = 0;
  std::size_t made = 0;
  std::size_t replaced_count = 0;
  while (at < size && made < room) {
    // Where the room is sure to hold the rest (no character makes more bytes
    // of CP949 than it has of UTF-8), ASCII goes up to eight bytes at a
    // time, and a three-byte character CP949 has two bytes, straight: what
    // scripts hold. Anything else goes the long way below.
    if (room - made >= size - at) {
      const unsigned char* from = in + at;
      const unsigned char* const end = in + size;
      char* to = out + made;
      while (from < end) {
        if (end - from >= 8) {
          const std::size_t ascii = AsciiFront(from);
          std::memcpy(to, from, 8);
          from += ascii;
          to += ascii;
          if (ascii != 0) continue;
        } else if (*from < 0x80) {
          *to++ = static_cast<char>(*from++);
          continue;
        }
        if (end - from < 3 || (from[0] & 0xF0) != 0xE0 ||
            !IsContinuation(from[1]) || !IsContinuation(from[2])) {
          break;
        }
        const char32_t code = BasicCodeOf(from, 3);
        const std::uint16_t encoded =
            code != 0 ? cp949_unicode::EncodingOf(code) : 0;
        if (encoded < 0x100) break;
        to[0] = static_cast<char>(encoded >> 8);
        to[1] = static_cast<char>(encoded & 0xFF);
        to += 2;
        from += 3;
      }
      at = static_cast<std::size_t>(from - in);
      made = static_cast<std::size_t>(to - out);
      if (at == size) break;
    }
    const unsigned char lead = in[at];
    if (lead < 0x80) {
      out[made++] = static_cast<char>(lead);
      ++at;
      continue;
    }
    const std::size_t length = ClaimedLength(lead);
    std::size_t have = 1;
    while (have < length && at + have < size && IsContinuation(in[at + have])) {
      ++have;
    }
    std::size_t skipped = 0;
    std::uint16_t encoded = 0;
    if (have < length && at + have == size) {
      // Cut short by the end: whatever is there goes as one "?" at the end.
      if (!final) break;
      skipped = size - at;
    } else {
      const char32_t code = have == length ? BasicCodeOf(in + at, length) : 0;
      encoded = code != 0 ? cp949_unicode::EncodingOf(code) : 0;
      if (encoded == 0) skipped = SkipUtf8Sequence(in + at, size - at);
    }
    if (encoded >= 0x100 && room - made < 2) break;
    if (encoded == 0) {
      if (replaced != nullptr) replaced->push_back(base + made);
      out[made++] = kReplacement;
      ++replaced_count;
      at += skipped;
    } else {
      if (encoded >= 0x100) out[made++] = static_cast<char>(encoded >> 8);
      out[made++] = static_cast<char>(encoded & 0xFF);
      at += length;
    }
  }
  return {at, made, replaced_count};
}

}  // namespace

std::size_t SkipUtf8Sequence(const unsigned char* bytes, std::size_t left) {
  const unsigned char lead = bytes[0];
  std::size_t length = 1;
  if (lead >= 0xF0 && lead <= 0xF7) {
    length = 4;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xC0 && lead <= 0xDF) {
    length = 2;
  }
  std::size_t skipped = 1;
  while (skipped < length && skipped < left && IsContinuation(bytes[skipped])) {
    ++skipped;
  }
  return skipped;
}

Converted ToUtf8(std::string_view bytes, bool final, char* out,
                 std::size_t room) {
  const auto* const in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  // Counted in locals: what is written through `out` may alias anything.
  std::size_t at = 0;
  std::size_t made = 0;
  std::size_t replaced = 0;
  while (at < size) {
    // Where the room is sure to hold the rest, the characters are not
    // measured against it, and the pairs the tables have take the short way,
    // their UTF-8 stored ready made: this is most of what the program
    // writes. With three bytes of input left or more, the room left is four
    // bytes or more, so a pair's whole word fits.
    // Walked by pointers, which takes fewer instructions a character.
    if (size - at > 2 && room - made >= Utf8Room(size - at)) {
      const unsigned char* from = in + at;
      const unsigned char* const stop = in + size - 2;
      char* to = out + made;
      while (from < stop) {
        const unsigned lead = *from;
        if (lead < 0x80) {
          *to++ = static_cast<char>(lead);
          ++from;
          continue;
        }
        const std::uint32_t ready =
            cp949_unicode::kUtf8Of[(lead << 8 | from[1]) - 0x8000];
        if (ready == 0) break;
        PutReady(ready, to);
        to += ready >> 24;
        from += 2;
      }
      at = static_cast<std::size_t>(from - in);
      made = static_cast<std::size_t>(to - out);
      if (at == size) break;
    }
    // Anything else goes a character at a time.
    if (made == room) break;
    if (in[at] < 0x80) {
      out[made++] = static_cast<char>(in[at++]);
      continue;
    }
    const cp949_unicode::Front front =
        cp949_unicode::FrontOf(in + at, size - at, final);
    if (front.length == 0) break;
    if (front.code == cp949_unicode::kNoCharacter) {
      out[made++] = kReplacement;
      ++replaced;
    } else {
      if (room - made < Utf8Length(front.code)) break;
      PutUtf8(front.code, out + made);
      made += Utf8Length(front.code);
    }
    at += front.length;
  }
  return {at, made, replaced};
}

std::size_t AppendUtf8(std::string_view bytes, bool final, std::string& out) {
  const std::size_t base = out.size();
  out.resize(base + Utf8Room(bytes.size()));
  const Converted done =
      ToUtf8(bytes, final, out.data() + base, out.size() - base);
  out.resize(base + done.made);
  return done.taken;
}

std::size_t AppendCp949(std::string_view utf8, bool final, std::string& out,
                        std::vector<std::size_t>* replaced) {
  // No character makes more bytes of CP949 than it has of UTF-8.
  const std::size_t base = out.size();
  out.resize(base + utf8.size());
  const Converted done = ToCp949(utf8, final, out.data() + base,
                                 out.size() - base, replaced, base);
  out.resize(base + done.made);
  return done.taken;
}

void AppendCp949(std::string_view utf8, std::string& out,
                 std::vector<std::size_t>* replaced) {
  AppendCp949(utf8, true, out, replaced);
}

std::optional<std::string> ExactUtf8(std::string_view bytes) {
  std::string utf8(Utf8Room(bytes.size()), '\0');
  const Converted done = ToUtf8(bytes, true, utf8.data(), utf8.size());
  if (done.replaced != 0) return std::nullopt;
  utf8.resize(done.made);
  return utf8;
}

std::optional<std::string> ExactCp949(std::string_view utf8) {
  std::string bytes(utf8.size(), '\0');
  const Converted done =
      ToCp949(utf8, true, bytes.data(), bytes.size(), nullptr, 0);
  if (done.replaced != 0) return std::nullopt;
  bytes.resize(done.made);
  return bytes;
}

}  // namespace text_conversion
