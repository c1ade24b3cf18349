/*
 * Runs scripted input through TextModeInput and checks both the text that comes out and the reason
 * reading stopped. Each case is read byte by byte and again in pieces of up to 4096, so the result
 * cannot depend on where a piece ends.
 */
#include "platform/windows/text_mode_input.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted_source.h"

namespace {

// Pieces of one byte split a CR from the LF after it.
TEST(TextModeInputTest, CrLfAsLfAndCtrlZEndingTheInput) {
  // Where a Ctrl-Z comes first, a source stopping with kError must still give kEnd; without one,
  // the error passes through.
  const struct {
    std::string piped;
    InputStop source_stop;
    std::string read;
    InputStop stop;
  } cases[] = {
      {"1\r\n\xB0\xA1\r\nq\r\n", InputStop::kEnd, "1\n\xB0\xA1\nq\n",
       InputStop::kEnd},
      {"a\rb\r\r\n\r", InputStop::kEnd, "a\rb\r\n\r", InputStop::kEnd},
      {"4\r\n\x1Aq\r\n", InputStop::kError, "4\n", InputStop::kEnd},
      {"4\r\x1A", InputStop::kEnd, "4\r", InputStop::kEnd},
      {"\x1A", InputStop::kError, "", InputStop::kEnd},
      {"4\r\n", InputStop::kError, "4\n", InputStop::kError},
      {"", InputStop::kEnd, "", InputStop::kEnd},
  };
  for (const std::size_t piece : {std::size_t{1}, std::size_t{4096}}) {
    for (const auto& c : cases) {
      ScriptedSource pipe({{c.piped, c.source_stop}}, piece, false);
      TextModeInput input(pipe);
      const std::string what = testing::PrintToString(c.piped) +
                               " in pieces of " + std::to_string(piece);
      EXPECT_EQ(ReadAll(input), c.read) << what;
      // Asked after ReadAll(), since a Ctrl-Z counts only once underflow() has met it.
      EXPECT_EQ(input.WhyStopped(), c.stop) << what;
    }
  }
}

}  // namespace
