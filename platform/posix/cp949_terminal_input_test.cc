#include "platform/posix/cp949_terminal_input.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted_source.h"

namespace {

// "가" is B0 A1: B0 alone is what one Backspace leaves of it.
TEST(Cp949TerminalInputTest, DropsALoneLeadByteBeforeALineBreak) {
  const struct {
    std::string typed;
    std::string read;
  } cases[] = {
      {"가\xB0\n가\n", "가\n가\n"},
      {"\xB0\n", "\n"},
      {"가나\n", "가나\n"},
      {"\xB0\xB0\xA1\n", "\xB0\xB0\n"},  // a lead byte pairs with any next byte
      {"a\xFF\n", "a\xFF\n"},            // FF starts no character
      {"a\xB0", "a"},                    // cut short by the stop
  };
  for (const std::size_t piece : {1, 2, 4096}) {
    for (const auto& c : cases) {
      ScriptedSource typed({{c.typed, InputStop::kCancelled}}, piece);
      Cp949TerminalInput input(typed);
      EXPECT_EQ(ReadAll(input), c.read) << c.typed << " in pieces of " << piece;
    }
  }
}

TEST(Cp949TerminalInputTest, AResumedLineStartsAfresh) {
  ScriptedSource typed(
      {{"x\xB0", InputStop::kInterrupted}, {"A\n", InputStop::kCancelled}}, 1);
  Cp949TerminalInput input(typed);
  EXPECT_EQ(ReadAll(input), "x");
  EXPECT_EQ(input.WhyStopped(), InputStop::kInterrupted);
  EXPECT_TRUE(input.Interactive());
  input.Resume();
  EXPECT_EQ(ReadAll(input), "A\n");  // no lead byte left over to pair with
  EXPECT_EQ(input.WhyStopped(), InputStop::kCancelled);
}

}  // namespace
