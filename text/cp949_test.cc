#include "text/cp949.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using namespace std::string_view_literals;

TEST(Cp949Test, FittingPrefixKeepsWholeCharacters) {
  const struct {
    std::string_view text;
    std::size_t limit;
    std::size_t fits;
  } cases[] = {
      {"", 9, 0},
      {"123456789", 9, 9},
      {"1234567890", 9, 9},
      {"가나다라마", 9, 8},  // the fifth syllable would need bytes 9 and 10
      {"a가나다라마", 9, 9},
      {"12345678\xB0", 9, 9},      // a lead byte at the very end stands alone
      {"12345678\xB0\xA1", 9, 8},  // ... but not when its partner follows
      {"\xB0\n"sv, 9, 2},          // any byte after a lead byte is its partner
      {"가", 1, 0},
      {"가", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp949::FittingPrefix(c.text, c.limit), c.fits)
        << "\"" << c.text << "\" in " << c.limit;
  }
}

TEST(Cp949Test, LeadAndTrailRanges) {
  const struct {
    unsigned char byte;
    bool lead;
    bool trail;
  } cases[] = {
      {0x40, false, false}, {0x41, false, true},  {0x5A, false, true},
      {0x5B, false, false}, {0x60, false, false}, {0x61, false, true},
      {0x7A, false, true},  {0x7B, false, false}, {0x80, false, false},
      {0x81, true, true},   {0xB0, true, true},   {0xFE, true, true},
      {0xFF, false, false}, {'\n', false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp949::IsLeadByte(c.byte), c.lead) << int{c.byte};
    EXPECT_EQ(cp949::IsTrailByte(c.byte), c.trail) << int{c.byte};
  }
}

}  // namespace
