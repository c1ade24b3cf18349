#include "platform/posix/terminal_console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/scripted_source.h"

namespace {

// A UTF-8 terminal is converted, each direction on its own; typed input at a
// CP949 terminal only loses a lone lead byte at the end of a line; pipes and
// files are converted only when they speak UTF-8, and then stop at bytes that
// are not UTF-8, else pass as they are. A terminal, of either kind, is shown
// a control byte as "?". Standard error is presented as standard output is
// when it is the same kind of stream. "가" is B0 A1 in CP949, EA B0 80 in
// UTF-8.
TEST(TerminalConsoleTest, EachStreamAsItsFactsAsk) {
  const std::string kUtf8 = "\xEA\xB0\x80";
  const struct {
    ConsoleFacts facts;
    std::string typed;
    std::string read;
    std::string shown;   // of "가\x1b" written to standard output
    std::string errors;  // of the same written to standard error
  } cases[] = {
      {{true, true, true, true, false},
       kUtf8 + "\n",
       "가\n",
       kUtf8 + "?",
       kUtf8 + "?"},
      {{true, false, false, true, false},
       kUtf8 + "\n",
       "가\n",
       "가\x1b",
       "가\x1b"},
      {{false, true, false, true, false},
       "가\xB0\n",
       "가\xB0\n",
       kUtf8 + "?",
       "가\x1b"},
      {{false, false, true, true, false},
       "가\xB0\n",
       "가\xB0\n",
       "가\x1b",
       kUtf8 + "?"},
      {{true, true, true, false, false},
       "가\xB0\n가\n",
       "가\n가\n",
       "가?",
       "가?"},
      {{false, true, false, false, false},
       "가\xB0\n",
       "가\xB0\n",
       "가?",
       "가\x1b"},
      // A UTF-8 locale: pipes and files speak it too.
      {{false, false, false, true, true},
       kUtf8 + "\n가\n",
       "가\n",
       kUtf8 + "\x1b",
       kUtf8 + "\x1b"},
      {{false, true, false, true, true},
       kUtf8 + "\n",
       "가\n",
       kUtf8 + "?",
       kUtf8 + "\x1b"},
      {{true, false, true, true, true},
       kUtf8 + "\n",
       "가\n",
       kUtf8 + "\x1b",
       kUtf8 + "?"},
  };
  for (const auto& c : cases) {
    std::stringbuf typed(c.typed);
    StreamInput in(typed);
    std::stringbuf out;
    std::stringbuf err;
    const ConsoleFacts& f = c.facts;
    const std::string what = std::to_string(f.input_is_terminal) +
                             std::to_string(f.output_is_terminal) +
                             std::to_string(f.errors_is_terminal) +
                             std::to_string(f.utf8_terminal) +
                             std::to_string(f.utf8_streams);
    {
      TerminalConsole console(in, out, err, f);
      EXPECT_EQ(console.ConvertsInput(),
                f.input_is_terminal ? f.utf8_terminal : f.utf8_streams)
          << what;
      EXPECT_EQ(console.ConvertsOutput(),
                f.output_is_terminal ? f.utf8_terminal : f.utf8_streams)
          << what;
      EXPECT_EQ(ReadAll(console.input()), c.read) << what;
      std::ostream screen(&console.output());
      screen << "가\x1b" << std::flush;
      std::ostream errors(&console.errors());
      errors << "가\x1b" << std::flush;
    }
    EXPECT_EQ(out.str(), c.shown) << what;
    EXPECT_EQ(err.str(), c.errors) << what;
  }
}

}  // namespace
