#include "platform/windows/wide_console.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "input/console_input.h"
#include "tests/support/scripted_source.h"

namespace {

// The last error Windows leaves when Ctrl-C ends a read.
constexpr unsigned long kAborted = ERROR_OPERATION_ABORTED;

// A console window that hands out prepared reads, as the system call gives
// them back, and keeps what is shown.
class FakeConsole : public WideConsole {
 public:
  /// A read that gives `piece`; with `ctrl_c`, the Ctrl-C handler reports
  /// the key while it is under way.
  void Type(const wchar_t* piece, bool ctrl_c = false) {
    calls_.push_back({true, piece, ERROR_SUCCESS, ctrl_c});
  }
  /// A read that gives nothing, with `error` as the last error; a failed
  /// read unless `succeeded`.
  void Nothing(unsigned long error, bool succeeded = true) {
    calls_.push_back({succeeded, L"", error, false});
  }
  /// Ctrl-C as Windows reports it: the read ends with nothing and
  /// ERROR_OPERATION_ABORTED, and the handler reports the key as well.
  void CtrlC(bool succeeded = true) {
    calls_.push_back({succeeded, L"", kAborted, true});
  }
  /// The Ctrl-C handler reports a key, as it does on its own thread.
  void PressCtrlC() { ++interrupts_; }

  bool Write(std::wstring_view text) override {
    ++writes;
    if (refuse_writes) return false;
    shown.append(text);
    return true;
  }
  int LastError() const override { return 5; }

  std::wstring shown;
  bool refuse_writes = false;
  int writes = 0;
  int reads_asked = 0;

 protected:
  Call ReadFromConsole(wchar_t* buffer, std::size_t size) override {
    ++reads_asked;
    if (calls_.empty()) return {false, 0, ERROR_BROKEN_PIPE};
    const Scripted call = calls_.front();
    calls_.pop_front();
    if (call.ctrl_c) PressCtrlC();
    const std::size_t count = call.text.copy(buffer, size);
    return {call.succeeded, count, call.error};
  }
  bool TakeInterrupt(unsigned long /*wait_ms*/) override {
    if (interrupts_ == 0) return false;
    --interrupts_;
    return true;
  }

 private:
  struct Scripted {
    bool succeeded;
    std::wstring text;
    unsigned long error;
    bool ctrl_c;
  };
  std::deque<Scripted> calls_;
  int interrupts_ = 0;
};

TEST(WideConsoleInputTest, LinesComeAsCp949UntilCtrlZStartsOne) {
  FakeConsole console;
  console.Type(L"\xD64D\xAE38\xB3D9\r\n");  // 홍길동
  console.Type(L"\xD83D\xDE00 x\r\n");      // an emoji
  console.Type(L"a\x1A b\r\n");             // Ctrl-Z inside a line
  console.Type(L"\x1A\r\n");                // Ctrl-Z starting one
  console.Type(L"more\r\n");
  WideConsoleInput input(console);
  EXPECT_TRUE(input.Interactive());
  EXPECT_EQ(ReadAll(input), "\xC8\xAB\xB1\xE6\xB5\xBF\r\n? x\r\na\x1A b\r\n");
  EXPECT_EQ(input.WhyStopped(), InputStop::kCancelled);
  // As after Ctrl-D at a terminal, nothing comes until the reader resumes.
  EXPECT_EQ(input.sgetc(), std::char_traits<char>::eof());
  EXPECT_EQ(console.reads_asked, 4);
  input.Resume();
  EXPECT_EQ(ReadAll(input), "more\r\n");
}

TEST(WideConsoleInputTest, ALineMayComeInPieces) {
  FakeConsole console;
  console.Type(L"ab\xD83D");    // a pair cut in two
  console.Type(L"\xDE00\x1A");  // Ctrl-Z, but not starting a line
  console.Type(L"\xAC00\r\n");  // 가
  console.Type(L"\x1A\r\n");
  WideConsoleInput input(console);
  EXPECT_EQ(ReadAll(input), "ab?\x1A\xB0\xA1\r\n");
  EXPECT_EQ(input.WhyStopped(), InputStop::kCancelled);
}

// The reader of answers learns which typed lines had a character put in as
// "?": a typed "?" is not one.
TEST(WideConsoleInputTest, TellsTheLinesWithAReplacedCharacter) {
  FakeConsole console;
  console.Type(L"caf\x00E9.txt\r\n");  // café.txt
  console.Type(L"plain?.txt\r\n");
  console.Type(L"\xD83D\xDE00\r\n");  // an emoji
  console.Type(L"last\r\n");
  WideConsoleInput source(console);
  std::ostringstream screen;
  ConsoleInput input(source, screen);
  const struct {
    const char* line;
    bool replaced;
  } lines[] = {
      {"caf?.txt", true}, {"plain?.txt", false}, {"?", true}, {"last", false}};
  for (const auto& expected : lines) {
    const std::optional<String> line = input.ReadLine(30, Question::kFileName);
    ASSERT_TRUE(line);
    EXPECT_STREQ(line->CStr(), expected.line);
    EXPECT_EQ(input.LineHadReplacement(), expected.replaced) << expected.line;
  }
}

// Windows ends the read on Ctrl-C with nothing read and
// ERROR_OPERATION_ABORTED, whether the call succeeds or fails, and its
// handler reports the key too: the question is abandoned, the handler's
// report goes with it, and the next question is read as typed.
TEST(WideConsoleInputTest, CtrlCAbandonsTheQuestionAndReadingGoesOn) {
  for (const bool succeeded : {true, false}) {
    FakeConsole console;
    console.Type(L"1\r\n");
    console.CtrlC(succeeded);
    console.Type(L"\xAE40\r\n");  // 김
    std::ostringstream prompts;
    WideConsoleInput source(console);
    ConsoleInput input(source, prompts);

    EXPECT_EQ(input.ReadChar(), '1');
    EXPECT_TRUE(input.DiscardPendingInput());
    EXPECT_EQ(input.ReadLine(10, Question::kName), std::nullopt);
    EXPECT_EQ(input.Stop(), InputStop::kInterrupted);
    EXPECT_EQ(input.ReadChar(), std::nullopt);  // sticky until resumed
    input.Resume();
    const std::optional<String> name = input.ReadLine(10, Question::kName);
    ASSERT_TRUE(name.has_value()) << succeeded;
    EXPECT_STREQ(name->CStr(), "\xB1\xE8");
    EXPECT_EQ(console.reads_asked, 3);
  }
}

// A line longer than one read comes in pieces; Ctrl-C after the first
// piece abandons the whole answer, and nothing of it is left for the next.
TEST(WideConsoleInputTest, CtrlCOnAHalfTypedAnswerDropsIt) {
  FakeConsole console;
  console.Type(L"\xD64D\xAE38\xD83D");  // 홍길 and half of a pair
  console.CtrlC();
  console.Type(L"\xB3D9\r\n");  // 동
  std::ostringstream prompts;
  WideConsoleInput source(console);
  ConsoleInput input(source, prompts);
  EXPECT_EQ(input.ReadLine(10, Question::kName), std::nullopt);
  EXPECT_EQ(input.Stop(), InputStop::kInterrupted);
  input.Resume();
  const std::optional<String> name = input.ReadLine(10, Question::kName);
  ASSERT_TRUE(name.has_value());
  EXPECT_STREQ(name->CStr(), "\xB5\xBF");
}

// A Ctrl-C reported while nothing was read cancels the next question
// unless the menu forgets it; one reported in the middle of a line (where
// it comes as a signal, the read goes on to the line's end) abandons that
// line.
TEST(WideConsoleInputTest, CtrlCReportedByTheHandlerAlone) {
  FakeConsole console;
  console.PressCtrlC();
  console.Type(L"typed across it\r\n", true);
  console.Type(L"kept\r\n");
  WideConsoleInput input(console);
  EXPECT_EQ(input.sgetc(), std::char_traits<char>::eof());
  EXPECT_EQ(input.WhyStopped(), InputStop::kInterrupted);
  EXPECT_EQ(console.reads_asked, 0);
  input.Resume();
  EXPECT_EQ(input.sgetc(), std::char_traits<char>::eof());
  EXPECT_EQ(input.WhyStopped(), InputStop::kInterrupted);
  input.Resume();
  console.PressCtrlC();
  input.ForgetInterrupt();
  EXPECT_EQ(ReadAll(input), "kept\r\n");
}

// A read that fails, or gives nothing without Ctrl-C's error, ends the
// input at once as an error: no second read is tried, so a console that
// keeps giving nothing cannot bring the menu back for ever.
TEST(WideConsoleInputTest, NothingReadWithoutCtrlCIsAnErrorAtOnce) {
  const struct {
    bool succeeded;
    unsigned long error;
  } cases[] = {
      {true, ERROR_SUCCESS},
      {true, ERROR_INVALID_HANDLE},
      {false, ERROR_INVALID_HANDLE},
      {false, ERROR_SUCCESS},
  };
  for (const auto& test : cases) {
    FakeConsole console;
    console.Nothing(test.error, test.succeeded);
    console.Type(L"never read\r\n");
    WideConsoleInput source(console);
    std::ostringstream prompts;
    ConsoleInput input(source, prompts);
    EXPECT_EQ(input.ReadLine(10, Question::kName), std::nullopt);
    EXPECT_EQ(input.Stop(), InputStop::kError)
        << test.succeeded << " " << test.error;
    EXPECT_EQ(input.ErrorNumber(), 5);
    EXPECT_FALSE(input.Resumable());
    input.Resume();
    EXPECT_EQ(input.ReadChar(), std::nullopt);
    EXPECT_EQ(console.reads_asked, 1);
  }
}

TEST(WideConsoleOutputTest, ALeadByteWaitsForItsPartner) {
  FakeConsole console;
  {
    WideConsoleOutput output(console);
    std::ostream out(&output);
    out << "a\xB0" << std::flush;
    EXPECT_EQ(console.shown, L"a");
    out << "\xA1\n" << std::flush;  // 가
    EXPECT_EQ(console.shown, L"a\xAC00\n");
    out << "-> \xB0\n\x80\xFF" << std::flush;  // bad bytes show as ?
    EXPECT_EQ(console.shown, L"a\xAC00\n-> ?\n??");
    out << "\xB3";  // cut short by the end of the program
  }
  EXPECT_EQ(console.shown, L"a\xAC00\n-> ?\n???");
}

// A name holding escape sequences or a CR cannot drive the console window.
TEST(WideConsoleOutputTest, ControlBytesAreShownAsQuestionMarks) {
  FakeConsole console;
  {
    WideConsoleOutput output(console);
    std::ostream out(&output);
    out << "\x1b]0;t\a\xB0\xA1\r\t\x7f\n";
  }
  EXPECT_EQ(console.shown, L"?]0;t?\xAC00???\n");
}

TEST(WideConsoleOutputTest, LongTextKeepsEveryCharacterAcrossItsBuffer) {
  FakeConsole console;
  std::string bytes = "x";  // puts every pair across the buffer's halves
  std::wstring expected = L"x";
  for (int i = 0; i < 5000; ++i) {
    bytes += "\xB0\xA1";
    expected += L'\xAC00';
  }
  {
    WideConsoleOutput output(console);
    std::ostream out(&output);
    out << bytes;
  }
  EXPECT_EQ(console.shown, expected);
  EXPECT_GT(console.writes, 1);
}

TEST(WideConsoleOutputTest, AFailedWriteIsKeptAndTheRestDropped) {
  FakeConsole console;
  WideConsoleOutput output(console);
  std::ostream out(&output);
  out << "menu" << std::flush;
  console.refuse_writes = true;
  out << "lost" << std::flush;
  EXPECT_TRUE(out.good());  // the session goes on
  console.refuse_writes = false;
  out << "dropped" << std::flush;
  output.Finish();
  EXPECT_EQ(console.shown, L"menu");
  EXPECT_EQ(console.writes, 2);
  EXPECT_EQ(output.ErrorNumber(), 5);
}

}  // namespace
