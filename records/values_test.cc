/*
 * Checks the values through their public members: that a String owns its bytes, survives copying,
 * moving and assignment in either storage form, stops at a NUL and compares by unsigned bytes, and
 * that a Date keeps whatever it is given. Many of the texts are chosen by length, because a String
 * changes its storage form between 15 and 16 bytes.
 */
#include "records/values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>

namespace {

TEST(StringTest, CopiesAreDeepAndIndependent) {
  char source[] = "홍길동";
  String original(source);
  source[0] = 'x';  // the String owns a copy, not the caller's bytes
  String copy(original);
  String assigned;
  assigned = original;
  original = "서울";
  EXPECT_STREQ(copy.CStr(), "홍길동");
  EXPECT_STREQ(assigned.CStr(), "홍길동");
  EXPECT_STREQ(original.CStr(), "서울");
  // Equal texts at different addresses show that the two do not share storage.
  EXPECT_NE(copy.CStr(), assigned.CStr());
}

// Texts up to 15 bytes are kept in the object, longer ones apart; every
// copy, move and assignment between the two ways keeps the value whole.
TEST(StringTest, ShortAndLongTextsCopyMoveAndAssign) {
  // Lengths 14, 15 and 16 lie on both sides of the limit. At 15 the last storage byte is both the
  // NUL and the inline mark, so an error of one would show there.
  const std::string texts[] = {"",
                               "a",
                               "사원00001",
                               std::string(14, 'x'),
                               std::string(15, 'y'),
                               std::string(16, 'z'),
                               "제주특별자치도 제주시",
                               std::string(300, 'w')};
  // Each text is assigned over each other one, 64 pairs in all, so an old value in either form is
  // replaced by a new one in either form.
  for (const std::string& text : texts) {
    for (const std::string& other : texts) {
      const String original(text.c_str());
      ASSERT_EQ(original.Length(), text.size());
      ASSERT_EQ(original.CStr(), text);
      String copy(original);
      EXPECT_EQ(copy.CStr(), text);
      EXPECT_NE(copy.CStr(), original.CStr());
      String assigned(other.c_str());
      assigned = original;
      EXPECT_EQ(assigned.CStr(), text) << other << " = " << text;
      EXPECT_EQ(assigned.Length(), text.size());
      String moved(other.c_str());
      // `copy` gives up its value here and must be left empty but usable; `original` stays
      // untouched for the comparison at the end.
      moved = std::move(copy);
      EXPECT_EQ(moved.CStr(), text) << other << " = " << text;
      EXPECT_STREQ(copy.CStr(), "");  // NOLINT(bugprone-use-after-move)
      const String taken(std::move(moved));
      EXPECT_EQ(taken.CStr(), text);
      EXPECT_EQ(moved.Length(), 0u);  // NOLINT(bugprone-use-after-move)
      EXPECT_EQ(original.Compare(text.c_str()), 0);
    }
  }
}

// The std::string cases with a NUL inside are given their length, as they would otherwise end at
// it. The last case passes 22 bytes and keeps 20, which is still too long for inline storage.
TEST(StringTest, FromBytesStopsAtTheFirstNul) {
  const struct {
    std::string bytes;
    const char* text;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {std::string("ab\0cd", 5), "ab"},
      {std::string("\0x", 2), ""},
      {std::string(20, 'q') + std::string("\0r", 2), "qqqqqqqqqqqqqqqqqqqq"},
  };
  for (const auto& c : cases) {
    const String text(c.bytes.data(), c.bytes.size());
    EXPECT_STREQ(text.CStr(), c.text);
    EXPECT_EQ(text.Length(), std::strlen(c.text));
  }
}

// One value is inline and one is on the heap. If assignment freed the old array before copying,
// the long value would be read from freed memory.
TEST(StringTest, SelfAssignmentKeepsTheValue) {
  for (const char* value : {"abc", "a text longer than fifteen bytes"}) {
    String text(value);
    const String& same = text;
    text = same;
    EXPECT_STREQ(text.CStr(), value);
  }
}

TEST(StringTest, EmptyTextIsNeverNull) {
  const String empty;
  ASSERT_NE(empty.CStr(), nullptr);
  EXPECT_EQ(empty.Length(), 0u);
  EXPECT_EQ(empty.Compare(""), 0);
}

// Bytes 7F and 80 tell the two orders apart: unsigned they are 127 and 128, while as signed chars
// the second would be -128 and sort first.
TEST(StringTest, ComparesAsUnsignedBytes) {
  const struct {
    const char* left;
    const char* right;
    int sign;
  } cases[] = {
      {"abc", "abc", 0},     {"abc", "abd", -1}, {"abc", "ab", 1},
      {"ab", "abc", -1},     {"", "a", -1},      {"\x7F", "\x80", -1},
      {"홍길동", "홍길", 1}, {"가", "a", 1},
  };
  for (const auto& c : cases) {
    const int result = String(c.left).Compare(c.right);
    // Only the sign of the result is promised, so it is reduced to -1, 0 or 1: a result of 5 gives
    // 1 - 0 = 1.
    const int sign = (result > 0) - (result < 0);
    EXPECT_EQ(sign, c.sign) << c.left << " vs " << c.right;
  }
}

// The width lasts for one insertion, so it must be used up by the whole text: "ab" in 6 gets four
// spaces, and "longer" in 2 is written uncut.
TEST(StringTest, StreamWidthAndAdjustmentApply) {
  std::ostringstream out;
  out << '[' << std::left << std::setw(6) << String("ab") << ']' << '['
      << std::right << std::setw(4) << String("x") << ']' << '[' << std::setw(2)
      << String("longer") << ']';
  EXPECT_EQ(out.str(), "[ab    ][   x][longer]");
}

// Month 13 and day 0 belong to no calendar and must come back unchanged.
TEST(DateTest, KeepsAnyThreeIntegers) {
  const Date date(-1, 13, 0);
  EXPECT_EQ(date.year(), -1);
  EXPECT_EQ(date.month(), 13);
  EXPECT_EQ(date.day(), 0);
}

}  // namespace
