/*
 * Runs the console reader over in-memory streams: fixed text is typed, a few reads are made, and
 * the results are compared along with the output or the unread remainder where those matter. The
 * remainder counts because the next read starts there. The number and line tables use a fresh
 * reader per row, while later tests follow one reader through several calls, with the last byte
 * consumed and the end-of-input flag carried over.
 */
#include "console/console_input.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// A reader over fixed input, with what it wrote and what it left unread.
struct Keyboard {
  explicit Keyboard(const std::string& typed) : source(typed) {}
  // Drains the input through the reader itself and so leaves it at its sticky end of input; no
  // read after this can succeed.
  std::string Rest() {
    std::string rest;
    for (int byte = input.ReadChar(); byte != EOF; byte = input.ReadChar()) {
      rest += static_cast<char>(byte);
    }
    return rest;
  }
  std::stringbuf source;
  std::ostringstream screen;
  // Declared after both streams because members are built in declaration order and the reader
  // keeps references to them.
  ConsoleInput input{source, screen};
};

TEST(ConsoleInputTest, NumberReads) {
  const struct {
    const char* typed;
    NumberRead read;
    std::int32_t value;
    const char* rest;
  } cases[] = {
      {"42\n", NumberRead::kNumber, 42, "\n"},
      {" \t\n\v\f\r-7 x\n", NumberRead::kNumber, -7, " x\n"},
      {"+15abc", NumberRead::kNumber, 15, "abc"},
      {"2147483647\n", NumberRead::kNumber, 2147483647, "\n"},
      {"-2147483648\n", NumberRead::kNumber, -2147483647 - 1, "\n"},
      {"0000000000000000000012\n", NumberRead::kNumber, 12, "\n"},
      {"-0\n", NumberRead::kNumber, 0, "\n"},
      {"2147483648\n", NumberRead::kBadNumber, 0, "\n"},
      {"-2147483649\n", NumberRead::kBadNumber, 0, "\n"},
      {"99999999999999999999999\n", NumberRead::kBadNumber, 0, "\n"},
      {"abc\n", NumberRead::kBadNumber, 0, "abc\n"},
      {"- 5\n", NumberRead::kBadNumber, 0, " 5\n"},
      {"+\n", NumberRead::kBadNumber, 0, "\n"},
      {"", NumberRead::kEndOfInput, 0, ""},
      {" \n \n", NumberRead::kEndOfInput, 0, ""},
      {"-", NumberRead::kBadNumber, 0, ""},
  };
  for (const auto& c : cases) {
    Keyboard keyboard(c.typed);
    std::int32_t value = 0;
    EXPECT_EQ(keyboard.input.ReadNumber(value), c.read) << c.typed;
    // ReadNumber stores a value only on success, so the 0 in the other rows is a filler.
    if (c.read == NumberRead::kNumber) {
      EXPECT_EQ(value, c.value) << c.typed;
    }
    // Failures leave a remainder too: "- 5" loses its sign and leaves " 5\n", while an overflowing
    // number is consumed to its last digit and leaves just the line break.
    EXPECT_EQ(keyboard.Rest(), c.rest) << c.typed;
  }
}

TEST(ConsoleInputTest, LinesKeepWholeCharactersThatFit) {
  // Size 10 leaves 9 bytes for text. The expected lines hold only if Hangul literals compile to
  // two bytes per syllable: five syllables need 10 bytes, so four are kept, while "a" and four
  // syllables fill all 9.
  const struct {
    const char* typed;
    std::size_t size;
    const char* line;
    const char* rest;
  } cases[] = {
      {"홍길동\nnext", 10, "홍길동", "next"},
      {"  lead\n", 10, "  lead", ""},
      {"\nnext", 10, "", "next"},
      {"123456789\n", 10, "123456789", ""},
      {"1234567890ab\nnext", 10, "123456789", "next"},
      // 8 bytes of Hangul fit; the ninth byte would split the fifth syllable.
      {"가나다라마\nnext", 10, "가나다라", "next"},
      {"a가나다라마\n", 10, "a가나다라", ""},
      // A lead byte right before the line break is one character of its own.
      {"ab\xB0\nnext", 10, "ab\xB0", "next"},
      {"12345678\xB0\n", 10, "12345678\xB0", ""},
      {"last line", 10, "last line", ""},
  };
  for (const auto& c : cases) {
    Keyboard keyboard(c.typed);
    char buffer[32];
    ASSERT_LT(c.size, sizeof buffer);
    EXPECT_TRUE(keyboard.input.ReadLine(buffer, c.size)) << c.typed;
    EXPECT_STREQ(buffer, c.line) << c.typed;
    EXPECT_EQ(keyboard.Rest(), c.rest) << c.typed;
  }
}

TEST(ConsoleInputTest, LineAtEndOfInputIsNone) {
  Keyboard keyboard("");
  char buffer[10];
  EXPECT_FALSE(keyboard.input.ReadLine(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
}

// The last byte consumed decides: after '1' the discard drops "abc\n", but after the line break
// behind '2' it does nothing, so "3\n" survives.
TEST(ConsoleInputTest, DiscardDropsOnlyTheRestOfTheCurrentLine) {
  Keyboard keyboard("1abc\n2\n3\n");
  keyboard.input.DiscardPendingInput();  // nothing consumed yet
  EXPECT_EQ(keyboard.input.ReadChar(), '1');
  keyboard.input.DiscardPendingInput();
  EXPECT_EQ(keyboard.input.ReadChar(), '2');
  EXPECT_EQ(keyboard.input.ReadChar(), '\n');
  keyboard.input.DiscardPendingInput();  // the line break was the last byte
  EXPECT_EQ(keyboard.Rest(), "3\n");
}

TEST(ConsoleInputTest, EndOfInputIsSticky) {
  Keyboard keyboard("x");
  EXPECT_EQ(keyboard.input.ReadChar(), 'x');
  EXPECT_EQ(keyboard.input.ReadChar(), EOF);
  keyboard.source.str("more");  // input that arrives after the end is not read
  EXPECT_EQ(keyboard.input.ReadChar(), EOF);
  EXPECT_FALSE(keyboard.input.AskChoice("?"));
}

constexpr char kBadNumber[] = "숫자를 잘못 입력하셨습니다. 다시 입력하세요. \n";

// A bad number costs its whole line: "abc def" gives one message, not two, and the 1 after the
// out-of-range 2147483648 is not taken as the answer. A good number leaves the rest of its line
// unread.
TEST(ConsoleInputTest, AskNumberAsksAgainAfterABadNumber) {
  Keyboard keyboard("abc def\n2147483648 1\n-12 rest\n");
  EXPECT_EQ(keyboard.input.AskNumber("n? "), -12);
  EXPECT_EQ(keyboard.screen.str(),
            std::string("n? ") + kBadNumber + "n? " + kBadNumber + "n? ");
  EXPECT_EQ(keyboard.Rest(), " rest\n");
}

// Dropping the bad line runs into the end, but AskNumbers learns of it only from the next read, so
// the prompt appears twice.
TEST(ConsoleInputTest, AskNumberAtEndOfInputGivesNothing) {
  Keyboard keyboard("oops");
  EXPECT_FALSE(keyboard.input.AskNumber("n? "));
  EXPECT_EQ(keyboard.screen.str(), std::string("n? ") + kBadNumber + "n? ");
}

// The valid 2007 and 11 are thrown away with the x, and the second try starts at the year. Its
// fields may span lines because ReadNumber skips line breaks as white space.
TEST(ConsoleInputTest, AskDateAsksTheWholeQuestionAgain) {
  Keyboard keyboard("2007 11 x\n2007\n3\n5 150\n");
  const std::optional<Date> date = keyboard.input.AskDate("date? ");
  ASSERT_TRUE(date);
  EXPECT_EQ(date->year(), 2007);
  EXPECT_EQ(date->month(), 3);
  EXPECT_EQ(date->day(), 5);
  EXPECT_EQ(keyboard.screen.str(), std::string("date? ") + kBadNumber + "date? ");
  EXPECT_EQ(keyboard.Rest(), " 150\n");
}

TEST(ConsoleInputTest, AskChoiceDropsThePendingLineFirst) {
  Keyboard keyboard("5 tail\n2 150\n");
  std::int32_t value = 0;
  ASSERT_EQ(keyboard.input.ReadNumber(value), NumberRead::kNumber);
  EXPECT_EQ(keyboard.input.AskChoice(">>"), '2');
  EXPECT_EQ(keyboard.screen.str(), ">>");
  EXPECT_EQ(keyboard.Rest(), " 150\n");
}

// A prompt must be on the screen before the reader may wait for the answer.
TEST(ConsoleInputTest, PromptIsFlushedBeforeWaiting) {
  struct CountingBuf : std::stringbuf {
    int syncs = 0;
    int sync() override {
      ++syncs;
      return 0;
    }
  } screen_buf;
  std::ostream screen(&screen_buf);
  // An empty source has no bytes available, which is the condition on which Peek() flushes.
  std::stringbuf empty;
  ConsoleInput input(empty, screen);
  screen << "prompt";
  EXPECT_EQ(input.ReadChar(), EOF);
  EXPECT_GE(screen_buf.syncs, 1);
}

}  // namespace
