// The tables made at build time against the system's own code page 949,
// every code both ways, the user-defined ones too.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "platform/text_conversion.h"
#include "platform/windows/wide_text.h"
#include "tests/support/byte_texts.h"

namespace {

constexpr UINT kCodePage = 949;

// The system's one character for `bytes`, or nothing.
std::optional<wchar_t> SystemDecoded(const std::string& bytes) {
  wchar_t wide[4];
  const int made =
      MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                          static_cast<int>(bytes.size()), wide, 4);
  if (made != 1) return std::nullopt;
  return wide[0];
}

// The system's code page 949 for `unit`, without a best fit, or nothing.
std::optional<std::string> SystemEncoded(wchar_t unit) {
  char bytes[4];
  BOOL defaulted = FALSE;
  const int made =
      WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, &unit, 1, bytes,
                          sizeof bytes, nullptr, &defaulted);
  if (made <= 0 || defaulted) return std::nullopt;
  return std::string(bytes, static_cast<std::size_t>(made));
}

// Every lead byte with every byte after it reads as the system reads the
// pair, in UTF-16 and in UTF-8; a pair the system refuses is a "?".
TEST(Cp949TablesTest, ReadEveryPairAsTheSystemDoes) {
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0; trail <= 0xFF; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const std::optional<wchar_t> expected = SystemDecoded(pair);
      std::wstring wide;
      wide_text::AppendCp949(pair, true, wide);
      ASSERT_FALSE(wide.empty()) << Hex(pair);
      if (expected) {
        EXPECT_EQ(wide, std::wstring(1, *expected)) << Hex(pair);
        std::string utf8;
        text_conversion::AppendUtf8(pair, true, utf8);
        EXPECT_EQ(utf8, wide_text::ToUtf8(wide)) << Hex(pair);
      } else {
        EXPECT_EQ(wide[0], L'?') << Hex(pair);
      }
    }
  }
}

// Every code point of the basic plane is written as the system writes it,
// or as "?" where it has nothing but a best fit; a pair reads back as the
// code point it was.
TEST(Cp949TablesTest, WriteEveryCodePointAsTheSystemDoes) {
  for (unsigned code = 0x80; code <= 0xFFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    const auto unit = static_cast<wchar_t>(code);
    const std::optional<std::string> expected = SystemEncoded(unit);
    const std::wstring text(1, unit);
    const std::string written = wide_text::ToCp949(text);
    EXPECT_EQ(Hex(written), Hex(expected.value_or("?"))) << std::hex << code;
    std::string through_utf8;
    text_conversion::AppendCp949(wide_text::ToUtf8(text), through_utf8);
    EXPECT_EQ(through_utf8, written) << std::hex << code;
    if (expected && expected->size() == 2) {
      EXPECT_EQ(wide_text::FromCp949(written), text) << std::hex << code;
    }
  }
}

// What the program did before the tables, where the system differs from
// them: the single bytes 80 and FF, which the system reads, are no
// character, and a lead byte whose pair is none is one "?" alone.
TEST(Cp949TablesTest, WhatWindowsReadsOtherwise) {
  const struct {
    const char* bytes;
    const wchar_t* wide;
  } cases[] = {
      {"\x80", L"?"},
      {"\xFF", L"?"},
      {"\xA2\xE8"
       "A",
       L"??A"},
      {"\xC9\xA1\xFE\xFE", L"\xE000\xE0BB"},
  };
  for (const auto& c : cases) {
    std::wstring wide;
    wide_text::AppendCp949(c.bytes, true, wide);
    EXPECT_EQ(wide, std::wstring(c.wide)) << Hex(c.bytes);
  }
}

}  // namespace
