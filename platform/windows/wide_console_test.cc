#include "platform/windows/wide_console.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

#include "input/console_input.h"
#include "tests/support/scripted_source.h"

namespace {

// A console window that hands out prepared reads and keeps what is shown.
class FakeConsole : public WideConsole {
 public:
  void Type(const wchar_t* piece) { reads_.emplace_back(Read::kText, piece); }
  void Then(Read read) { reads_.emplace_back(read, L""); }

  Read ReadPiece(std::wstring& piece) override {
    ++reads_asked;
    if (reads_.empty()) return Read::kError;
    const auto [read, text] = reads_.front();
    reads_.pop_front();
    piece = text;
    return read;
  }
  bool Write(std::wstring_view text) override {
    ++writes;
    if (refuse_writes) return false;
    shown.append(text);
    return true;
  }
  void ForgetInterrupt() override { ++forgotten; }
  int LastError() const override { return 5; }

  std::wstring shown;
  bool refuse_writes = false;
  int writes = 0;
  int reads_asked = 0;
  int forgotten = 0;

 private:
  std::deque<std::pair<Read, std::wstring>> reads_;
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

TEST(WideConsoleInputTest, CtrlCAbandonsTheQuestionAndReadingGoesOn) {
  FakeConsole console;
  console.Type(L"1\r\n");
  console.Then(WideConsole::Read::kInterrupted);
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
  ASSERT_TRUE(name.has_value());
  EXPECT_STREQ(name->CStr(), "\xB1\xE8");
  input.ForgetInterrupt();
  EXPECT_EQ(console.forgotten, 1);
}

TEST(WideConsoleInputTest, AFailedReadIsAnErrorWithTheSystemsCode) {
  FakeConsole console;
  console.Then(WideConsole::Read::kError);
  console.Type(L"never read\r\n");
  WideConsoleInput input(console);
  EXPECT_EQ(input.sgetc(), std::char_traits<char>::eof());
  EXPECT_EQ(input.WhyStopped(), InputStop::kError);
  EXPECT_EQ(input.ErrorNumber(), 5);
  input.Resume();
  EXPECT_EQ(input.sgetc(), std::char_traits<char>::eof());
  EXPECT_EQ(console.reads_asked, 1);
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
