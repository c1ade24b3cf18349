#include "platform/windows/wide_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/byte_texts.h"

namespace {

TEST(WideTextTest, Cp949ToUtf16) {
  const struct {
    const char* bytes;
    bool final;
    const wchar_t* wide;
    std::size_t used;
  } cases[] = {
      {"abc 1\n", false, L"abc 1\n", 6},
      {"\xB0\xA1\xB3\xAA", false, L"\xAC00\xB098", 4},  // 가나
      {"a\xB0", false, L"a", 1},                        // the lead byte waits
      {"a\xB0", true, L"a?", 2},                   // unless nothing follows
      {"\xB0\x20\xB0\xA1", true, L"? \xAC00", 4},  // the space is read anew
      {"\xB0\n", false, L"?\n", 2},                // a menu's lone lead byte
      {"\x80", false, L"?", 1},
      {"\xFF", false, L"?", 1},
      {"", true, L"", 0},
  };
  for (const auto& c : cases) {
    std::wstring wide = L">";
    EXPECT_EQ(wide_text::AppendCp949(c.bytes, c.final, wide), c.used)
        << Hex(c.bytes);
    EXPECT_EQ(wide, std::wstring(L">") + c.wide) << Hex(c.bytes);
  }
}

TEST(WideTextTest, Utf16ToCp949) {
  const struct {
    const wchar_t* wide;
    const char* bytes;
  } cases[] = {
      {L"abc 1\n", "abc 1\n"},
      {L"\xD64D\xAE38\xB3D9", "\xC8\xAB\xB1\xE6\xB5\xBF"},  // 홍길동
      {L"\xD83D\xDE00!", "?!"},  // an emoji is one character
      {L"\xD83D!", "?!"},        // half a pair
      {L"\xDE00!", "?!"},
      {L"\x00E9", "?"},  // no best fit: é is not e
      {L"\x0E01", "?"},  // Thai
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(wide_text::ToCp949(c.wide)), Hex(c.bytes));
  }
}

// Every Hangul syllable of KS X 1001 comes back as the bytes it left as.
TEST(WideTextTest, HangulRoundTrip) {
  for (int lead = 0xB0; lead <= 0xC8; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::string_view text(bytes, 2);
      std::wstring wide;
      ASSERT_EQ(wide_text::AppendCp949(text, true, wide), 2u) << Hex(text);
      ASSERT_EQ(wide.size(), 1u) << Hex(text);
      EXPECT_NE(wide[0], L'?') << Hex(text);
      EXPECT_EQ(wide_text::ToCp949(wide), text) << Hex(text);
    }
  }
}

TEST(WideTextTest, StrictConversionsRefuseWhatIsNotText) {
  const std::wstring korean =
      L"\xC0AC\xC6D0 \xBAA9\xB85D.txt";  // 사원 목록.txt
  EXPECT_EQ(wide_text::FromCp949("\xBB\xE7\xBF\xF8 \xB8\xF1\xB7\xCF.txt"),
            korean);
  EXPECT_EQ(wide_text::FromCp949("out.txt"), std::wstring(L"out.txt"));
  EXPECT_EQ(wide_text::FromCp949(""), std::wstring());
  for (const char* bad : {"a\xB0", "\xB0 b", "bad\xFF.txt", "\x80"}) {
    EXPECT_EQ(wide_text::FromCp949(bad), std::nullopt) << Hex(bad);
  }
  const std::string utf8 = wide_text::ToUtf8(korean);
  EXPECT_EQ(utf8, "\xEC\x82\xAC\xEC\x9B\x90 \xEB\xAA\xA9\xEB\xA1\x9D.txt");
  EXPECT_EQ(wide_text::FromUtf8(utf8), korean);
  EXPECT_EQ(wide_text::FromUtf8("\xEC\x82"), std::nullopt);  // cut short
  EXPECT_EQ(wide_text::FromUtf8("\xC0\xAF"), std::nullopt);  // overlong
}

}  // namespace
