#include "platform/posix/terminal_console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/support/scripted_source.h"

namespace {

// A UTF-8 terminal is converted, each direction on its own; typed input at a
// CP949 terminal only loses a lone lead byte at the end of a line; pipes and
// files pass as they are. "가" is B0 A1 in CP949, EA B0 80 in UTF-8. A
// terminal, of either kind, is shown a control byte as "?".
TEST(TerminalConsoleTest, EachStreamAsItsFactsAsk) {
  const struct {
    ConsoleFacts facts;
    std::string typed;
    std::string read;
    std::string written;
    std::string shown;
  } cases[] = {
      {{true, true, true}, "\xEA\xB0\x80\n", "가\n", "가\x1b", "\xEA\xB0\x80?"},
      {{true, false, true}, "\xEA\xB0\x80\n", "가\n", "가\x1b", "가\x1b"},
      {{false, true, true}, "가\xB0\n", "가\xB0\n", "가\x1b", "\xEA\xB0\x80?"},
      {{false, false, true}, "가\xB0\n", "가\xB0\n", "가\x1b", "가\x1b"},
      {{true, true, false}, "가\xB0\n가\n", "가\n가\n", "가\x1b", "가?"},
      {{false, true, false}, "가\xB0\n", "가\xB0\n", "가\x1b", "가?"},
  };
  for (const auto& c : cases) {
    std::stringbuf typed(c.typed);
    StreamInput in(typed);
    std::stringbuf out;
    const std::string what = std::to_string(c.facts.input_is_terminal) +
                             std::to_string(c.facts.output_is_terminal) +
                             std::to_string(c.facts.utf8_terminal);
    {
      TerminalConsole console(in, out, c.facts);
      EXPECT_EQ(console.ConvertsInput(),
                c.facts.input_is_terminal && c.facts.utf8_terminal)
          << what;
      EXPECT_EQ(console.ConvertsOutput(),
                c.facts.output_is_terminal && c.facts.utf8_terminal)
          << what;
      EXPECT_EQ(ReadAll(console.input()), c.read) << what;
      std::ostream screen(&console.output());
      screen << c.written << std::flush;
    }
    EXPECT_EQ(out.str(), c.shown) << what;
  }
}

}  // namespace
