// Texts of bytes for the conversion tests: bytes shown in hexadecimal, so a
// failure says which byte differs, and UTF-8 and UTF-16 worked out apart
// from the converters under test.
#ifndef TESTS_SUPPORT_BYTE_TEXTS_H_
#define TESTS_SUPPORT_BYTE_TEXTS_H_

#include <cstdio>
#include <string>
#include <string_view>

/// `bytes` as two hexadecimal digits and a space each.
inline std::string Hex(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X ",
                  static_cast<unsigned char>(c));
    out += digits;
  }
  return out;
}

/// The UTF-8 of `code`, a code point of the BMP from U+0080 up.
inline std::string Utf8Of(char32_t code) {
  std::string bytes;
  if (code < 0x800) {
    bytes += static_cast<char>(0xC0 | code >> 6);
  } else {
    bytes += static_cast<char>(0xE0 | code >> 12);
    bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
  }
  bytes += static_cast<char>(0x80 | (code & 0x3F));
  return bytes;
}

/// `text` as UTF-16 bytes in the byte order asked for.
inline std::string Utf16(std::u16string_view text, bool big_endian) {
  std::string bytes;
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? high : low;
    bytes += big_endian ? low : high;
  }
  return bytes;
}

#endif  // TESTS_SUPPORT_BYTE_TEXTS_H_
