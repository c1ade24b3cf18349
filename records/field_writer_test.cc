/*
 * Holds FieldWriter to the bytes that a standard stream's padded insertions give. Inserted() and
 * Written() put the same list of fields through the two ways, and the strings must be equal; two
 * more tests fix the order of chained calls and the number of writes that reach the stream buffer.
 * A writer hands over its remaining bytes when it is destroyed, so each test ends the writer
 * before it reads the finished stream.
 */
#include "records/field_writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One field: a text or a number, with a width and an adjustment.
struct Field {
  std::string text;
  std::int64_t number;
  bool is_number;
  std::size_t width;
  // FieldWriter adjusts only numbers to the right, so a text has true here.
  bool left;
};

Field TextField(std::string text, std::size_t width) {
  return {std::move(text), 0, false, width, true};
}
Field LeftNumber(std::int64_t number, std::size_t width) {
  return {"", number, true, width, true};
}
Field RightNumber(std::int64_t number, std::size_t width) {
  return {"", number, true, width, false};
}

// What formatted insertions with setw and left or right write.
std::string Inserted(const std::vector<Field>& fields) {
  std::ostringstream out;
  for (const Field& f : fields) {
    // An insertion resets the width to zero but leaves the adjustment in force, so both are set
    // again for each field.
    out << (f.left ? std::left : std::right)
        << std::setw(static_cast<int>(f.width));
    if (f.is_number) {
      out << f.number;
    } else {
      out << f.text;
    }
  }
  return out.str();
}

std::string Written(const std::vector<Field>& fields) {
  std::ostringstream out;
  {
    // The inner block destroys the writer before out.str() is read; otherwise bytes still buffered
    // would be missing.
    FieldWriter writer(out);
    for (const Field& f : fields) {
      if (!f.is_number) {
        writer.Left(f.text.c_str(), f.width, "");
      } else if (f.left) {
        writer.Left(f.number, f.width, "");
      } else {
        writer.Right(f.number, f.width, "");
      }
    }
  }
  return out.str();
}

TEST(FieldWriterTest, WritesWhatPaddedInsertionsWrite) {
  const std::string long_text(300, 'x');  // longer than the whole buffer
  // Widths count bytes: a three-syllable name in code page 949 fills 6 exactly. In the case past
  // the buffer's end, two fields of 60 make 120 bytes, and the third, reaching 180, crosses the
  // 128 of the buffer.
  const struct {
    const char* what;
    std::vector<Field> fields;
  } cases[] = {
      {"nothing", {}},
      {"short text padded", {TextField("ab", 6)}},
      {"text exactly its width", {TextField("홍길동", 6)}},
      {"text longer than its width", {TextField("홍길동abc", 6)}},
      {"empty text", {TextField("", 6), TextField("", 0)}},
      {"numbers left",
       {LeftNumber(7, 2), LeftNumber(2007, 4), LeftNumber(12345, 2)}},
      {"numbers right",
       {RightNumber(5, 4), RightNumber(12345, 4), RightNumber(0, 1)}},
      {"negative numbers",
       {LeftNumber(-1, 4), LeftNumber(-2, 2), RightNumber(-5, 4),
        RightNumber(-123, 2)}},
      {"64-bit extremes",
       {RightNumber(INT64_MIN, 4), LeftNumber(INT64_MAX, 25),
        RightNumber(INT64_MAX, 25)}},
      {"wide padding", {TextField("a", 70), RightNumber(1, 70)}},
      {"padding longer than the buffer",
       {TextField("a", 300), RightNumber(1, 290)}},
      {"fields past the buffer's end",
       {TextField("first", 60), LeftNumber(1, 60), RightNumber(2, 60),
        TextField("last", 6)}},
      {"one text longer than the buffer",
       {TextField("before", 8), TextField(long_text, 6), RightNumber(9, 3)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Written(c.fields), Inserted(c.fields)) << c.what;
  }
}

TEST(FieldWriterTest, TextsAndSeparatorsAreUnpaddedAndInOrder) {
  std::ostringstream out;
  // The temporary writer lives until the semicolon, so the whole line is in the stream when it is
  // compared. Right(7, 2, "] ") gives " 7] ", with the padding before the number and the separator
  // never padded.
  FieldWriter(out)
      .Text("[")
      .Right(7, 2, "] ")
      .Left("ab", 3, ".")
      .Left(-4, 3, "")
      .Text("")
      .Right(12345, 2, "만원");
  EXPECT_EQ(out.str(), "[ 7] ab .-4 12345만원");
}

// A line that fits the buffer reaches the stream as one write, at the end.
TEST(FieldWriterTest, ALineIsOneWrite) {
  struct Counting : std::stringbuf {
    std::streamsize xsputn(const char* bytes, std::streamsize size) override {
      ++writes;
      return std::stringbuf::xsputn(bytes, size);
    }
    int writes = 0;
  } buffer;
  std::ostream out(&buffer);
  {
    FieldWriter writer(out);
    writer.Left("일반직", 6, " ").Left(2007, 4, "").Right(150, 4, "만원");
    // The line is 19 bytes in code page 949, well below the 128 of the buffer, so nothing may
    // reach the stream before the destructor runs.
    EXPECT_EQ(buffer.writes, 0);
  }
  EXPECT_EQ(buffer.writes, 1);
  EXPECT_EQ(buffer.str(), "일반직 2007 150만원");
}

}  // namespace
