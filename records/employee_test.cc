/*
 * Checks the printed record line and the pay rules of the three employee kinds, byte for byte and
 * to the last digit. Most expectations build an employee, then either ask for its pay under given
 * rates or print it into a string stream through one helper. The expected lines count bytes, two
 * for each Hangul syllable, so they hold only when the literals are compiled as code page 949.
 */
#include "records/employee.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <sstream>
#include <string>

namespace {

// With no initializer it takes the member defaults, 1.3 and 1, on which the expected pay figures
// below depend.
const PayRates kStartRates;

std::string RecordOf(const Employee& employee,
                     const PayRates& rates = kStartRates) {
  std::ostringstream out;
  employee.PrintRecord(out, rates);
  return out.str();
}

TEST(EmployeeTest, RecordLineLayout) {
  // The employees are held by pointer because the table mixes kinds and an Employee cannot be
  // copied. Padding goes between a left-adjusted field and its separator, hence "2007.3 .5", and a
  // field wider than its column is written whole, moving the rest of the line right.
  const struct {
    const char* what;
    std::unique_ptr<Employee> employee;
    std::string line;
  } cases[] = {
      {"the 74-byte example",
       std::make_unique<RegularEmployee>("홍길동", "000000-0000000", "서울",
                                         Date(2007, 3, 5), 150),
       "일반직 홍길동 000000-0000000 서울                     2007.3 .5    "
       "150만원"},
      {"empty name pads six spaces, two-digit date fills its columns",
       std::make_unique<RegularEmployee>("", "1", "a", Date(2007, 11, 21), 5),
       "일반직        1              a                        2007.11.21     "
       "5만원"},
      {"a 9-byte name pushes the rest right",
       std::make_unique<TemporaryEmployee>("홍길동abc", "", "", Date(1, 2, 3),
                                           12345),
       "임시직 홍길동abc                                         1   .2 .3   "
       "12345만원"},
      {"negative pay keeps its sign inside the width",
       std::make_unique<RegularEmployee>("a", "b", "c", Date(-1, -2, -3), -5),
       "일반직 a      b              c                        -1  .-2.-3    "
       "-5만원"},
      {"every field longer than its width",
       std::make_unique<RegularEmployee>("홍길동abc", "000000-0000000123",
                                         "서울특별시 종로구 세종대로 1",
                                         Date(12345, 123, 456), 1234567),
       "일반직 홍길동abc 000000-0000000123 서울특별시 종로구 세종대로 1 "
       "12345.123.456  1234567만원"},
      {"a line longer than any buffer keeps its order",
       std::make_unique<RegularEmployee>(
           "a", "b", std::string(200, 'c').c_str(), Date(1, 1, 1), 1),
       "일반직 a      b              " + std::string(200, 'c') +
           " 1   .1 .1      1만원"},
      {"sales pay at the starting rate",
       std::make_unique<SalesEmployee>("김", "x", "y", Date(2000, 1, 1), 100,
                                       3),
       "세일즈 김     x              y                        2000.1 .1    "
       "103만원"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RecordOf(*c.employee), c.line) << c.what;
  }
  // The columns with their separators are 7, 7, 15, 25, 5, 3 and 4 bytes, then 4 for the pay and 4
  // for its unit, 74 in all.
  EXPECT_EQ(RecordOf(*cases[0].employee).size(), 74u);
}

TEST(EmployeeTest, RecordLeavesRightAdjustment) {
  std::ostringstream out;
  RegularEmployee("a", "b", "c", Date(1, 1, 1), 1).PrintRecord(out, {});
  EXPECT_EQ(out.width(), 0);
  // Clearing the text leaves the format flags alone, so the next insertion shows the adjustment
  // the record left behind; left adjustment would give "7  ".
  out.str("");
  out.width(3);
  out << 7;
  EXPECT_EQ(out.str(), "  7");
}

TEST(EmployeeTest, PayRules) {
  const RegularEmployee regular("a", "", "", Date(1, 1, 1), 150);
  const TemporaryEmployee temporary("b", "", "", Date(1, 1, 1), 20);
  const SalesEmployee sales("c", "", "", Date(1, 1, 1), 100, 3);
  // A negative volume shows that the sum is truncated, not the commission: 100 - 3.9 is 96.1 and
  // gives 96, while cutting -3.9 to -3 first would give 97.
  const SalesEmployee returns("d", "", "", Date(1, 1, 1), 100, -3);
  EXPECT_EQ(kStartRates.dailyWage, 1);
  EXPECT_EQ(kStartRates.commissionRate, 1.3);
  EXPECT_EQ(regular.ComputePay(kStartRates), 150);
  EXPECT_EQ(temporary.ComputePay(kStartRates), 20);
  EXPECT_EQ(sales.ComputePay(kStartRates), 103);   // 103.9 truncated
  EXPECT_EQ(returns.ComputePay(kStartRates), 96);  // 96.1 truncated

  // Each rate must reach only its own kind: the salary stays 150, 20 days at 7 make 140, and 100 +
  // 3 * 2 makes 106.
  const PayRates changed{2, 7};
  EXPECT_EQ(regular.ComputePay(changed), 150);
  EXPECT_EQ(temporary.ComputePay(changed), 140);
  EXPECT_EQ(sales.ComputePay(changed), 106);
  EXPECT_NE(RecordOf(sales, changed).find(" 106만원"), std::string::npos);
}

TEST(EmployeeTest, PayBeyondThirtyTwoBitsIsExact) {
  // The product of two 32-bit extremes fits 64 bits but not 32, so this fails unless the days are
  // widened before multiplying.
  const PayRates highest{kStartCommissionRate, INT_MAX};
  const TemporaryEmployee temporary("a", "", "", Date(1, 1, 1), INT_MAX);
  EXPECT_EQ(temporary.ComputePay(highest), 4611686014132420609LL);
  // The 19 digits overrun the 4-byte pay column and must still appear uncut; the leading space
  // shows that no digit comes before them.
  EXPECT_NE(RecordOf(temporary, highest).find(" 4611686014132420609만원"),
            std::string::npos);

  const PayRates lowest{INT_MIN, INT_MIN};
  const TemporaryEmployee negative("a", "", "", Date(1, 1, 1), INT_MIN);
  EXPECT_EQ(negative.ComputePay(lowest), 4611686018427387904LL);

  // The commission is 2^62 and the salary -2^31. Their sum, 2^31 * (2^31 - 1), needs just 31
  // significant bits, so the double arithmetic is exact here and the result can be compared digit
  // for digit.
  const SalesEmployee sales("s", "", "", Date(1, 1, 1), INT_MIN, INT_MIN);
  EXPECT_EQ(sales.ComputePay(lowest), 4611686016279904256LL);
}

TEST(EmployeeTest, SalesEmployeeIsARegularEmployee) {
  SalesEmployee sales("c", "", "", Date(1, 1, 1), 100, 0);
  // The salary is set through the base reference and read back through the derived object, so both
  // must use the one stored field. With a volume of 0 the commission vanishes and the pay equals
  // the salary.
  RegularEmployee& regular = sales;
  regular.SetSalary(250);
  EXPECT_EQ(sales.GetSalary(), 250);
  EXPECT_EQ(sales.ComputePay(kStartRates), 250);
}

TEST(EmployeeTest, KindsAndWhatTheyInclude) {
  const RegularEmployee regular("a", "", "", Date(1, 1, 1), 0);
  const TemporaryEmployee temporary("a", "", "", Date(1, 1, 1), 0);
  const SalesEmployee sales("a", "", "", Date(1, 1, 1), 0, 0);
  EXPECT_EQ(regular.Kind(), EmployeeKind::kRegular);
  EXPECT_EQ(temporary.Kind(), EmployeeKind::kTemporary);
  EXPECT_EQ(sales.Kind(), EmployeeKind::kSales);
  EXPECT_TRUE(RegularEmployee::Includes(EmployeeKind::kSales));
  EXPECT_FALSE(RegularEmployee::Includes(EmployeeKind::kTemporary));
  EXPECT_FALSE(SalesEmployee::Includes(EmployeeKind::kRegular));
  EXPECT_FALSE(TemporaryEmployee::Includes(EmployeeKind::kSales));
  // Passed as its base, the sales object still satisfies the assertion in KindCast, because
  // RegularEmployee::Includes accepts kSales.
  EXPECT_EQ(KindCast<RegularEmployee>(static_cast<const Employee&>(sales))
                .GetSalary(),
            0);
}

TEST(EmployeeTest, KindNamesAreSixBytes) {
  const RegularEmployee regular("a", "", "", Date(1, 1, 1), 0);
  const TemporaryEmployee temporary("a", "", "", Date(1, 1, 1), 0);
  const SalesEmployee sales("a", "", "", Date(1, 1, 1), 0, 0);
  EXPECT_STREQ(regular.KindName(), "일반직");
  EXPECT_STREQ(temporary.KindName(), "임시직");
  EXPECT_STREQ(sales.KindName(), "세일즈");
  // The casts give the list a single element type, without which the loop would not compile. Six
  // bytes is the width of the kind column, so a longer name would shift the whole record.
  for (const Employee* e : {static_cast<const Employee*>(&regular),
                            static_cast<const Employee*>(&temporary),
                            static_cast<const Employee*>(&sales)}) {
    EXPECT_EQ(std::string(e->KindName()).size(), 6u);
  }
}

TEST(EmployeeTest, AccessorsReturnCopies) {
  RegularEmployee employee("홍길동", "1", "서울", Date(1, 1, 1), 0);
  String name = employee.GetName();
  // Assigning to the returned string must not reach the employee, whose name is checked again
  // below.
  name = "other";
  employee.SetAddress("부산");
  EXPECT_STREQ(employee.GetName().CStr(), "홍길동");
  EXPECT_STREQ(employee.GetAddress().CStr(), "부산");
  EXPECT_TRUE(employee.HasName("홍길동"));
  // A proper prefix of the name must not match.
  EXPECT_FALSE(employee.HasName("홍길"));
}

}  // namespace
