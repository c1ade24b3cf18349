/*
 * Checks the replacement of control bytes on single bytes first, then through a stream set on a
 * ControlShownBuf, with a string buffer as the sink that collects what arrives.
 */
#include "platform/control_shown.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

namespace {

TEST(ControlShownTest, EveryControlByteButTheLineBreakIsShownAsQuestionMark) {
  for (int byte = 0; byte < 256; ++byte) {
    // Written out here and not taken from IsControlByte(), so that a change to that function's
    // rule fails this test.
    const bool control = (byte < 0x20 && byte != '\n') || byte == 0x7F;
    char text[1] = {static_cast<char>(byte)};
    ShowControlBytes(text, 1);
    EXPECT_EQ(text[0], control ? '?' : static_cast<char>(byte)) << byte;
  }
}

TEST(ControlShownTest, TheStreamShowsEscapesAndKeepsCp949) {
  const struct {
    const char* written;
    const char* shown;
  } cases[] = {
      {"\x1b[8m숨김\x1b[0m\n", "?[8m숨김?[0m\n"},
      {"\x1b]0;title\a", "?]0;title?"},
      {"\x1b]52;c;ZXZpbA==\a", "?]52;c;ZXZpbA==?"},
      {"홍길동\r김\t\x7f\n", "홍길동?김??\n"},
      {"[ 0] 일반직 홍길동\n", "[ 0] 일반직 홍길동\n"},
  };
  for (const auto& c : cases) {
    std::stringbuf sink;
    {
      // Leaving the inner block destroys the stream, then its buffer, whose destructor drains into
      // the sink before the comparison.
      ControlShownBuf shown(sink);
      std::ostream out(&shown);
      out << c.written;
    }
    EXPECT_EQ(sink.str(), c.shown) << c.written;
  }
}

// More than a buffer's worth, with a flush in the middle, arrives whole.
TEST(ControlShownTest, LongOutputArrivesWholeAndInOrder) {
  std::stringbuf sink;
  ControlShownBuf shown(sink);
  std::ostream out(&shown);
  std::string written;
  for (int i = 0; i < 3000; ++i) written += "ab\x1b\n";
  // Of the 12000 bytes, the first 5000 and the other 7000 each exceed the 4096-byte buffer, so
  // both halves pass through overflow().
  out << written.substr(0, 5000) << std::flush;
  EXPECT_EQ(sink.str().size(), 5000u);
  out << written.substr(5000) << std::flush;
  std::string expected = written;
  for (char& byte : expected) {
    if (byte == '\x1b') byte = '?';
  }
  EXPECT_EQ(sink.str(), expected);
}

}  // namespace
