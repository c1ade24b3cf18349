#include "records/values.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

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
  EXPECT_NE(copy.CStr(), assigned.CStr());
}

TEST(StringTest, SelfAssignmentKeepsTheValue) {
  String text("abc");
  const String& same = text;
  text = same;
  EXPECT_STREQ(text.CStr(), "abc");
}

TEST(StringTest, EmptyTextIsNeverNull) {
  const String empty;
  ASSERT_NE(empty.CStr(), nullptr);
  EXPECT_EQ(empty.Length(), 0u);
  EXPECT_EQ(empty.Compare(""), 0);
}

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
    const int sign = (result > 0) - (result < 0);
    EXPECT_EQ(sign, c.sign) << c.left << " vs " << c.right;
  }
}

TEST(StringTest, StreamWidthAndAdjustmentApply) {
  std::ostringstream out;
  out << '[' << std::left << std::setw(6) << String("ab") << ']' << '['
      << std::right << std::setw(4) << String("x") << ']' << '[' << std::setw(2)
      << String("longer") << ']';
  EXPECT_EQ(out.str(), "[ab    ][   x][longer]");
}

TEST(DateTest, KeepsAnyThreeIntegers) {
  const Date date(-1, 13, 0);
  EXPECT_EQ(date.year(), -1);
  EXPECT_EQ(date.month(), 13);
  EXPECT_EQ(date.day(), 0);
}

}  // namespace
