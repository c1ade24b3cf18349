#include "platform/windows/console_streams.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scripted_source.h"

namespace {

// A console window that is typed one line and keeps what is shown.
class OneLineConsole : public WideConsole {
 public:
  bool Write(std::wstring_view text) override {
    shown.append(text);
    return true;
  }
  int LastError() const override { return 5; }

  std::wstring shown;

 protected:
  Call ReadFromConsole(wchar_t* buffer, std::size_t size) override {
    constexpr std::wstring_view kLine = L"\xAC00\r\n";  // 가
    if (read_ || size < kLine.size()) return {false, 0, 0};
    read_ = true;
    kLine.copy(buffer, kLine.size());
    return {true, kLine.size(), 0};
  }
  bool TakeInterrupt(unsigned long /*wait_ms*/) override { return false; }

 private:
  bool read_ = false;
};

// "가" is B0 A1 in CP949, EA B0 80 in UTF-8 and U+AC00 in UTF-16. A console
// window is UTF-16 whatever the code page; pipes and files are UTF-8 at code
// page 65001 (where CP949 bytes are not UTF-8 and stop the input) and CP949
// bytes at any other, unless a byte-order mark says otherwise, and are read
// with the C runtime's text-mode rules (CR LF as LF). Standard error follows
// the same rule as output.
TEST(ConsoleStreamsTest, EachStreamAsTheCodePageAsks) {
  const std::string kUtf8 = "\xEA\xB0\x80";
  const struct {
    WindowsFacts facts;
    std::string piped;
    std::string read;
    InputStop stop;
    std::string written;  // to the output pipe, of "가" written
    std::wstring shown;   // in the window
    std::string errors;   // to the error pipe, of "가" written there
    std::wstring errors_shown;
  } cases[] = {
      // A UTF-16 script with its mark, at any code page.
      {{false, false, false, 949},
       std::string("\xFF\xFE\x00\xAC\r\x00\n\x00", 8),
       "가\n",
       InputStop::kEnd,
       "가",
       L"",
       "가",
       L""},
      {{false, false, false, 949},
       "가\r\n",
       "가\n",
       InputStop::kEnd,
       "가",
       L"",
       "가",
       L""},
      {{false, false, false, 1252},
       "가\r\n",
       "가\n",
       InputStop::kEnd,
       "가",
       L"",
       "가",
       L""},
      {{false, false, false, 65001},
       kUtf8 + "\r\n",
       "가\n",
       InputStop::kEnd,
       kUtf8,
       L"",
       kUtf8,
       L""},
      {{false, false, true, 65001},
       "a\r\n가\r\n",
       "a\n",
       InputStop::kError,
       kUtf8,
       L"",
       "",
       L"\xAC00"},
      {{true, true, true, 65001},
       "",
       "가\r\n",
       InputStop::kError,
       "",
       L"\xAC00",
       "",
       L"\xAC00"},
      {{true, false, false, 65001},
       "",
       "가\r\n",
       InputStop::kError,
       kUtf8,
       L"",
       kUtf8,
       L""},
      {{false, true, false, 949},
       "가\r\n",
       "가\n",
       InputStop::kEnd,
       "",
       L"\xAC00",
       "가",
       L""},
  };
  for (const auto& c : cases) {
    OneLineConsole window;
    OneLineConsole error_window;
    std::stringbuf piped(c.piped);
    StreamInput pipe_in(piped);
    std::stringbuf pipe_out;
    std::stringbuf pipe_err;
    const std::string what = std::to_string(c.facts.input_is_console) +
                             std::to_string(c.facts.output_is_console) +
                             std::to_string(c.facts.errors_is_console) + " " +
                             std::to_string(c.facts.ansi_code_page);
    {
      ConsoleStreams streams(window, error_window,
                             {pipe_in, pipe_out, pipe_err}, c.facts);
      EXPECT_EQ(ReadAll(streams.input()), c.read) << what;
      EXPECT_EQ(streams.input().WhyStopped(), c.stop) << what;
      EXPECT_EQ(streams.window_output() != nullptr, c.facts.output_is_console)
          << what;
      std::ostream out(&streams.output());
      out << "가" << std::flush;
      std::ostream err(&streams.errors());
      err << "가" << std::flush;
    }
    EXPECT_EQ(pipe_out.str(), c.written) << what;
    EXPECT_EQ(window.shown, c.shown) << what;
    EXPECT_EQ(pipe_err.str(), c.errors) << what;
    EXPECT_EQ(error_window.shown, c.errors_shown) << what;
  }
}

TEST(ArgumentsOfTest, TheWideCommandLineAsCp949) {
  const struct {
    const wchar_t* command_line;
    std::vector<std::string> arguments;
  } cases[] = {
      {L"employee-manager.exe", {}},
      {L"em.exe --help", {"--help"}},
      {L"em.exe \xC0AC\xC6D0 \"a b\" x", {"사원", "a b", "x"}},  // 사원
      {L"\"C:\\a b\\em.exe\" \\\"q", {"\"q"}},
      {L"em.exe \xD83D\xDE00", {"?"}},  // an emoji: CP949 lacks it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArgumentsOf(c.command_line), c.arguments);
  }
}

// An MSYS or Cygwin pseudo-terminal (mintty, Git Bash) is read and written
// in UTF-8 whatever the code page, standard error too, and a person types at
// it. A stream that is not on it keeps the code page's rule.
TEST(ConsoleStreamsTest, APseudoTerminalSpeaksUtf8AndIsTypedAt) {
  const std::string kUtf8 = "\xEA\xB0\x80";  // 가
  const struct {
    unsigned int code_page;
    bool output_is_pty;
    std::string written;
  } cases[] = {
      {949, true, kUtf8},
      {1252, true, kUtf8},
      {65001, true, kUtf8},
      {949, false, "가"},  // standard output to a file, 2> to the terminal
  };
  for (const auto& c : cases) {
    OneLineConsole window;
    OneLineConsole error_window;
    std::stringbuf piped(kUtf8 + "\n");
    StreamInput pipe_in(piped);
    std::stringbuf pipe_out;
    std::stringbuf pipe_err;
    const WindowsFacts facts{false, false,           false, c.code_page,
                             true,  c.output_is_pty, true};
    const std::string what =
        std::to_string(c.code_page) + " " + std::to_string(c.output_is_pty);
    {
      ConsoleStreams streams(window, error_window,
                             {pipe_in, pipe_out, pipe_err}, facts);
      EXPECT_TRUE(streams.input().Interactive()) << what;
      EXPECT_EQ(ReadAll(streams.input()), "가\n") << what;
      std::ostream out(&streams.output());
      out << "가" << std::flush;
      std::ostream err(&streams.errors());
      err << "가" << std::flush;
    }
    EXPECT_EQ(pipe_out.str(), c.written) << what;
    EXPECT_EQ(pipe_err.str(), kUtf8) << what;
    EXPECT_EQ(window.shown, L"") << what;
    EXPECT_EQ(error_window.shown, L"") << what;
  }
}

}  // namespace
