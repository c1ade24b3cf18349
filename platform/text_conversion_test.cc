#include "platform/text_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp949_unicode.h"
#include "tests/support/byte_texts.h"

namespace {

// 홍길동 and a mark CP949 lacks, in UTF-8 and in CP949.
constexpr char kUtf8[] = "\xED\x99\x8D\xEA\xB8\xB8 \xEB\x8F\x99!\xC3\xA9.";
constexpr char kCp949[] = "\xC8\xAB\xB1\xE6 \xB5\xBF!?.";

// Broken UTF-8: one "?" for what goes together, a sequence cut short by the
// end of a piece kept for the next one as long as it may still be a
// character, and dropped whole as one "?" at the end of the text.
TEST(TextConversionTest, BrokenUtf8) {
  const struct {
    const char* utf8;
    bool final;
    const char* cp949;
    std::size_t taken;
  } cases[] = {
      {"a\xED\x99", false, "a", 1},
      {"a\xED\x99", true, "a?", 3},
      {"\xED\x99\n", false, "?\n", 3},             // a line break cuts it
      {"\xE0\x80\x80x", true, "?x", 4},            // overlong
      {"\xE0\x80", false, "", 0},                  // refused only when whole
      {"\xED\xA0\x80x", true, "?x", 4},            // a surrogate
      {"\xF0\x9F\x98\x80x", true, "?x", 5},        // beyond the basic plane
      {"\xF4\x90\x80\x80x", true, "?x", 5},        // beyond Unicode
      {"\xC0\xAFx", true, "?x", 3},                // never a lead byte
      {"\xC0", false, "?", 1},                     // so it never waits
      {"\x80\xBFx", true, "??x", 3},               // continuations alone
      {"\xF8\x88\x80\x80\x80", true, "?????", 5},  // the old long forms
      {"\xF8\x88\x80", false, "", 0},
      {"\xFE\xFFx", true, "??x", 3},
  };
  // Each alone, and after a run of ASCII long enough to go by whole words.
  for (const std::string lead_in : {"", "0123456789"}) {
    for (const auto& c : cases) {
      const std::string utf8 = lead_in + c.utf8;
      std::string cp949 = ">";
      std::vector<std::size_t> replaced;
      EXPECT_EQ(text_conversion::AppendCp949(utf8, c.final, cp949, &replaced),
                lead_in.size() + c.taken)
          << Hex(utf8);
      EXPECT_EQ(Hex(cp949), Hex(">" + lead_in + c.cp949)) << Hex(utf8);
      std::vector<std::size_t> questions;
      for (std::size_t at = 1; at < cp949.size(); ++at) {
        if (cp949[at] == '?') questions.push_back(at);
      }
      EXPECT_EQ(replaced, questions) << Hex(utf8);
    }
  }
}

// However the text is cut, in two calls one way and into however little
// room the other, it converts as it does whole.
TEST(TextConversionTest, ACharacterSplitAcrossBufferEnds) {
  const std::string utf8 = kUtf8;
  for (std::size_t cut = 0; cut <= utf8.size(); ++cut) {
    std::string cp949;
    const std::size_t taken = text_conversion::AppendCp949(
        utf8.substr(0, cut), false, cp949, nullptr);
    text_conversion::AppendCp949(utf8.substr(taken), cp949);
    EXPECT_EQ(Hex(cp949), Hex(kCp949)) << "cut at " << cut;
  }
  const std::string bytes = kCp949;
  const std::string back = "\xED\x99\x8D\xEA\xB8\xB8 \xEB\x8F\x99!?.";
  for (std::size_t room = 1; room <= back.size(); ++room) {
    std::string utf8_out;
    std::string_view left = bytes;
    while (!left.empty()) {
      char out[32];
      const text_conversion::Converted done =
          text_conversion::ToUtf8(left, true, out, room);
      ASSERT_TRUE(done.taken > 0 || room < 3) << "room " << room;
      if (done.taken == 0) break;
      EXPECT_LE(done.made, room);
      utf8_out.append(out, done.made);
      left.remove_prefix(done.taken);
    }
    if (room >= 3) {
      EXPECT_EQ(Hex(utf8_out), Hex(back)) << "room " << room;
    }
  }
}

// The UTF-8 kept ready for every pair, leads 80 and FF and every trail byte
// included, is that of the code point the decoding table gives, or nothing
// where that has none; and a pair followed by text, which the converter
// takes by the ready UTF-8, comes out so.
TEST(TextConversionTest, TheReadyUtf8OfEveryPairIsThatOfItsCodePoint) {
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 0; trail <= 0xFF; ++trail) {
      const bool in_table = lead >= cp949_unicode::kFirstLead && lead <= 0xFE &&
                            trail >= cp949_unicode::kFirstTrail &&
                            trail <= 0xFE;
      const char32_t code =
          in_table ? cp949_unicode::kDecoded[lead - cp949_unicode::kFirstLead]
                                            [trail - cp949_unicode::kFirstTrail]
                   : 0;
      const std::uint32_t ready =
          cp949_unicode::kUtf8Of[(lead << 8 | trail) - 0x8000];
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      if (code == 0) {
        EXPECT_EQ(ready, 0u) << Hex(pair);
        continue;
      }
      const std::string expected = Utf8Of(code);
      // The bytes from the lowest up, as many as the top byte says.
      std::string held;
      for (std::uint32_t i = 0; i < (ready >> 24) && i < 3; ++i) {
        held += static_cast<char>(ready >> (8 * i) & 0xFF);
      }
      EXPECT_EQ(Hex(held), Hex(expected)) << Hex(pair);
      std::string utf8;
      EXPECT_EQ(text_conversion::AppendUtf8(pair + "..", true, utf8), 4u);
      EXPECT_EQ(Hex(utf8), Hex(expected + "..")) << Hex(pair);
    }
  }
}

TEST(TextConversionTest, ExactConversionsRefuseWhatIsNotText) {
  EXPECT_EQ(text_conversion::ExactCp949(kUtf8), std::nullopt);  // é
  EXPECT_EQ(text_conversion::ExactCp949("\xEC\x82"), std::nullopt);
  EXPECT_EQ(text_conversion::ExactCp949("\xEC\x82\xAC.txt"),
            std::string("\xBB\xE7.txt"));
  EXPECT_EQ(text_conversion::ExactUtf8("\xBB\xE7.txt"),
            std::string("\xEC\x82\xAC.txt"));
  for (const char* bad : {"a\xB0", "\xB0 b", "bad\xFF.txt", "\x80"}) {
    EXPECT_EQ(text_conversion::ExactUtf8(bad), std::nullopt) << Hex(bad);
  }
  EXPECT_EQ(text_conversion::ExactUtf8(""), std::string());
}

}  // namespace
