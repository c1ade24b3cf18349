#include "input/console_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scripted_source.h"

namespace {

// A reader over fixed input, with what it wrote and what it left unread.
struct Keyboard {
  explicit Keyboard(const std::string& typed) : typed(typed) {}
  std::string Rest() {
    std::string rest;
    for (std::optional<char> byte = input.ReadChar(); byte;
         byte = input.ReadChar()) {
      rest += *byte;
    }
    return rest;
  }
  std::stringbuf typed;
  StreamInput source{typed};
  std::ostringstream screen;
  ConsoleInput input{source, screen};
};

constexpr char kBadNumber[] = "숫자를 잘못 입력하셨습니다. 다시 입력하세요. \n";

TEST(ConsoleInputTest, NumberReads) {
  enum Expect { kNumber, kBad, kNothing };
  const struct {
    const char* typed;
    Expect expect;
    std::int32_t value;
    const char* rest;  // after a number: what stays unread
  } cases[] = {
      {"42\n", kNumber, 42, "\n"},
      {" \t\n\v\f\r-7 x\n", kNumber, -7, " x\n"},
      {"+15 abc", kNumber, 15, " abc"},
      // Digits followed by another byte that no figure is spelled with keep
      // their value, and the rest stays for the next read.
      {"150 won\n", kNumber, 150, " won\n"},
      {"150만원\n", kNumber, 150, "만원\n"},
      {"2임시직\n", kNumber, 2, "임시직\n"},
      {"7/8\n", kNumber, 7, "/8\n"},
      {"7\t8\n", kNumber, 7, "\t8\n"},
      {"2147483647\n", kNumber, 2147483647, "\n"},
      {"-2147483648\n", kNumber, -2147483647 - 1, "\n"},
      {"0000000000000000000012\n", kNumber, 12, "\n"},
      {"-0\n", kNumber, 0, "\n"},
      {"2147483648", kBad, 0, ""},
      {"-2147483649", kBad, 0, ""},
      {"99999999999999999999999", kBad, 0, ""},
      {"abc", kBad, 0, ""},
      // A figure is never taken in part: these spell other figures.
      {"1,500", kBad, 0, ""},
      {"1.5", kBad, 0, ""},
      {"0x10", kBad, 0, ""},
      {"1e3", kBad, 0, ""},
      {"12abc", kBad, 0, ""},
      {"12Z", kBad, 0, ""},
      {"2001-02-03", kBad, 0, ""},
      {"5+", kBad, 0, ""},
      {"-5.", kBad, 0, ""},
      {"- 5", kBad, 0, ""},
      {"+", kBad, 0, ""},
      {"-", kBad, 0, ""},
      {"", kNothing, 0, ""},
      {" \n \n", kNothing, 0, ""},
  };
  for (const auto& c : cases) {
    // A bad number's line is dropped and the question asked again, so the
    // next line's 7 is what the reader then gives.
    Keyboard keyboard(c.expect == kBad ? c.typed + std::string(" tail\n7\n")
                                       : c.typed);
    const std::optional<std::int32_t> read = keyboard.input.AskNumber("n? ");
    switch (c.expect) {
      case kNumber:
        EXPECT_EQ(read, c.value) << c.typed;
        EXPECT_EQ(keyboard.screen.str(), "n? ") << c.typed;
        EXPECT_EQ(keyboard.Rest(), c.rest) << c.typed;
        break;
      case kBad:
        EXPECT_EQ(read, 7) << c.typed;
        EXPECT_EQ(keyboard.screen.str(),
                  std::string("n? ") + kBadNumber + "n? ")
            << c.typed;
        break;
      case kNothing:
        EXPECT_EQ(read, std::nullopt) << c.typed;
        EXPECT_EQ(keyboard.input.Stop(), InputStop::kEnd) << c.typed;
        break;
    }
  }
}

TEST(ConsoleInputTest, LinesKeepWholeCharactersThatFit) {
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
      {"123456789\xB0\xA1\n", 10, "123456789", ""},
      {"last line", 10, "last line", ""},
  };
  for (const auto& c : cases) {
    Keyboard keyboard(c.typed);
    const std::optional<String> line =
        keyboard.input.ReadLine(c.size, Question::kName);
    ASSERT_TRUE(line) << c.typed;
    EXPECT_STREQ(line->CStr(), c.line) << c.typed;
    EXPECT_EQ(keyboard.Rest(), c.rest) << c.typed;
  }
}

// A line is taken from the source's buffer a run at a time; wherever the
// source cuts its pieces, a CR right before a line break belongs to the
// break and any other CR is a byte of the line; a NUL is kept as "?", so
// nothing after it is lost.
TEST(ConsoleInputTest, LinesReadTheSameWhereverThePiecesEnd) {
  const struct {
    std::string typed;
    const char* line;
    bool cut;
    const char* rest;
  } cases[] = {
      {"ab\r\nnext", "ab", false, "next"},
      {"a\rb\nnext", "a\rb", false, "next"},
      {"\r\r\nnext", "\r", false, "next"},
      {"\r\nnext", "", false, "next"},
      {"ab\r", "ab\r", false, ""},
      {"abc\r\r", "abc\r\r", false, ""},
      {"12345678\r9\n", "12345678\r", true, ""},
      {"123456789\r\nnext", "123456789", false, "next"},
      {std::string("x\0y\r\nnext", 9), "x?y", false, "next"},
      {std::string("\0\0\0\0\0\0\0\0\0\0\n", 11), "?????????", true, ""},
      {"가나다라마바\r\nnext", "가나다라", true, "next"},
  };
  for (const auto& c : cases) {
    for (std::size_t piece = 1; piece <= 7; ++piece) {
      ScriptedSource source({{c.typed, InputStop::kEnd}}, piece, false);
      std::ostringstream screen;
      ConsoleInput input(source, screen);
      const std::optional<String> line = input.ReadLine(10, Question::kName);
      ASSERT_TRUE(line) << c.typed << ", pieces of " << piece;
      EXPECT_STREQ(line->CStr(), c.line) << c.typed << ", pieces of " << piece;
      EXPECT_EQ(input.LineWasCut(), c.cut)
          << c.typed << ", pieces of " << piece;
      EXPECT_EQ(input.LineHadReplacement(), std::strchr(c.line, '?') != nullptr)
          << c.typed << ", pieces of " << piece;
      std::string rest;
      for (std::optional<char> byte = input.ReadChar(); byte;
           byte = input.ReadChar()) {
        rest += *byte;
      }
      EXPECT_EQ(rest, c.rest) << c.typed << ", pieces of " << piece;
    }
  }
}

// However long a line is, only a buffer's worth of it is kept.
TEST(ConsoleInputTest, AVeryLongLineKeepsItsFront) {
  Keyboard keyboard(std::string(1 << 20, 'x') + "\nnext");
  const std::optional<String> line =
      keyboard.input.ReadLine(10, Question::kName);
  ASSERT_TRUE(line);
  EXPECT_STREQ(line->CStr(), "xxxxxxxxx");
  EXPECT_EQ(keyboard.Rest(), "next");
}

TEST(ConsoleInputTest, DiscardDropsOnlyTheRestOfTheCurrentLine) {
  Keyboard keyboard("1abc\n2\n3\n");
  EXPECT_TRUE(keyboard.input.DiscardPendingInput());  // nothing consumed yet
  EXPECT_EQ(keyboard.input.ReadChar(), '1');
  EXPECT_TRUE(keyboard.input.DiscardPendingInput());
  EXPECT_EQ(keyboard.input.ReadChar(), '2');
  EXPECT_EQ(keyboard.input.ReadChar(), '\n');
  EXPECT_TRUE(keyboard.input.DiscardPendingInput());  // after a line break
  EXPECT_EQ(keyboard.Rest(), "3\n");
}

TEST(ConsoleInputTest, EveryReadGivesNothingOnceInputEnded) {
  Keyboard keyboard("x");
  EXPECT_EQ(keyboard.input.ReadChar(), 'x');
  EXPECT_FALSE(keyboard.input.Stopped());
  EXPECT_EQ(keyboard.input.ReadChar(), std::nullopt);
  EXPECT_TRUE(keyboard.input.Stopped());
  EXPECT_EQ(keyboard.input.Stop(), InputStop::kEnd);
  keyboard.typed.str("more\n");  // input that arrives after the end is not read
  EXPECT_EQ(keyboard.input.ReadChar(), std::nullopt);
  EXPECT_FALSE(keyboard.input.DiscardPendingInput());
  EXPECT_EQ(keyboard.input.ReadLine(10, Question::kName), std::nullopt);
  EXPECT_EQ(keyboard.input.AskChoice("?"), std::nullopt);
  EXPECT_EQ(keyboard.input.AskNumber("?"), std::nullopt);
  EXPECT_FALSE(keyboard.input.AskDate("?"));
  keyboard.input.Resume();  // only a cancel can be resumed
  EXPECT_EQ(keyboard.input.ReadChar(), std::nullopt);
}

// A source that stops once with a chosen reason, then gives its next text.
class StoppingSource : public InputSource {
 public:
  StoppingSource(const std::string& before, InputStop why,
                 const std::string& after)
      : before_(before), why_(why), after_(after) {
    Show(before_);
  }
  InputStop WhyStopped() const override { return why_; }
  int ErrorNumber() const override { return why_ == InputStop::kError ? 5 : 0; }
  void Resume() override { Show(after_); }

 protected:
  int underflow() override { return traits_type::eof(); }

 private:
  void Show(std::string& text) {
    setg(text.data(), text.data(), text.data() + text.size());
  }
  std::string before_;
  InputStop why_;
  std::string after_;
};

TEST(ConsoleInputTest, ACancelOrInterruptStopsReadsUntilResumed) {
  for (const InputStop stop :
       {InputStop::kCancelled, InputStop::kInterrupted}) {
    StoppingSource source("half", stop, "2\n");
    std::ostringstream screen;
    ConsoleInput input(source, screen);
    EXPECT_EQ(input.ReadLine(10, Question::kName), std::nullopt);
    EXPECT_EQ(input.Stop(), stop);
    EXPECT_TRUE(input.Resumable());
    EXPECT_EQ(input.AskNumber("n? "), std::nullopt);
    input.Resume();
    EXPECT_FALSE(input.Stopped());
    EXPECT_FALSE(input.Resumable());
    // The half-typed line went with the stop; nothing of it is discarded.
    EXPECT_TRUE(input.DiscardPendingInput());
    EXPECT_EQ(input.AskNumber("n? "), 2);
  }
}

TEST(ConsoleInputTest, AReadErrorIsFinalAndKeepsItsNumber) {
  StoppingSource source("", InputStop::kError, "more\n");
  std::ostringstream screen;
  ConsoleInput input(source, screen);
  EXPECT_EQ(input.ReadChar(), std::nullopt);
  EXPECT_EQ(input.Stop(), InputStop::kError);
  EXPECT_EQ(input.ErrorNumber(), 5);
  EXPECT_FALSE(input.Resumable());
  input.Resume();
  EXPECT_TRUE(input.Stopped());
  EXPECT_EQ(input.ReadChar(), std::nullopt);
}

TEST(ConsoleInputTest, AskDateAsksTheWholeQuestionAgain) {
  Keyboard keyboard("2007 11 x\n2001-02-03\n2007.11.21\n2007\n3\n5 150\n");
  const std::optional<Date> date = keyboard.input.AskDate("date? ");
  ASSERT_TRUE(date);
  EXPECT_EQ(date->year(), 2007);
  EXPECT_EQ(date->month(), 3);
  EXPECT_EQ(date->day(), 5);
  EXPECT_EQ(keyboard.screen.str(), std::string("date? ") + kBadNumber +
                                       "date? " + kBadNumber + "date? " +
                                       kBadNumber + "date? ");
  EXPECT_EQ(keyboard.Rest(), " 150\n");
}

TEST(ConsoleInputTest, AskChoiceDropsThePendingLineFirst) {
  Keyboard keyboard("5 tail\n2 150\n");
  ASSERT_EQ(keyboard.input.AskNumber(""), 5);
  EXPECT_EQ(keyboard.input.AskChoice(">>"), '2');
  EXPECT_EQ(keyboard.screen.str(), ">>");
  EXPECT_EQ(keyboard.Rest(), " 150\n");
}

// Hands out one line per read and notes what question each read answered.
class LineBySource : public InputSource {
 public:
  explicit LineBySource(std::vector<std::string> lines)
      : lines_(std::move(lines)) {}
  void Expect(Question question) override { question_ = question; }
  std::vector<Question> answered;

 protected:
  int underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (next_ == lines_.size()) return traits_type::eof();
    answered.push_back(question_);
    std::string& line = lines_[next_++];
    setg(line.data(), line.data(), line.data() + line.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  Question question_ = Question::kChoice;
};

// The source learns each question's kind before it is asked for its line,
// so a line editor can offer earlier answers of that kind; a line that is
// already there is read without asking anything.
TEST(ConsoleInputTest, EachReadTellsTheSourceWhatItAsks) {
  LineBySource source({"1\n", "2 extra\n", "홍길동\n", "000000-0000000\n",
                       "서울\n", "2007\n", "3 5\n", "150\n", "목록.txt\n",
                       "y\n"});
  std::ostringstream screen;
  ConsoleInput input(source, screen);
  ASSERT_TRUE(input.ReadCharacter());
  ASSERT_TRUE(input.DiscardPendingInput());
  ASSERT_EQ(input.AskNumber("kind "), 2);
  ASSERT_TRUE(input.DiscardPendingInput());
  ASSERT_TRUE(input.ReadLine(10, Question::kName));
  ASSERT_TRUE(input.ReadLine(20, Question::kResidentNumber));
  ASSERT_TRUE(input.ReadLine(30, Question::kAddress));
  ASSERT_TRUE(input.AskDate("date "));
  ASSERT_TRUE(input.AskChoice(">>"));
  ASSERT_TRUE(input.DiscardPendingInput());
  ASSERT_TRUE(input.ReadLine(30, Question::kFileName));
  ASSERT_TRUE(input.ReadLine(5, Question::kConfirmation));
  EXPECT_EQ(source.answered,
            (std::vector<Question>{
                Question::kChoice, Question::kFigure, Question::kName,
                Question::kResidentNumber, Question::kAddress,
                Question::kFigure, Question::kFigure, Question::kChoice,
                Question::kFileName, Question::kConfirmation}));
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
  std::stringbuf empty;
  StreamInput source(empty);
  ConsoleInput input(source, screen);
  screen << "prompt";
  EXPECT_EQ(input.ReadChar(), std::nullopt);
  EXPECT_GE(screen_buf.syncs, 1);
}

}  // namespace
