/*
 * Checks the holder against a string buffer standing in for the terminal: finished lines must show
 * there at once, while an unfinished one shows only after a release or at destruction, and is
 * otherwise given out as the prompt once.
 */
#include "platform/posix/prompt_holder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "platform/utf8_streams.h"

namespace {

TEST(PromptHoldingBufTest, HoldsTheUnfinishedLineUntilTaken) {
  std::stringbuf screen;
  PromptHoldingBuf holder(screen);
  std::ostream out(&holder);
  out << "menu\n >> " << std::flush;
  EXPECT_EQ(screen.str(), "menu\n");
  EXPECT_EQ(holder.TakePrompt(), " >> ");
  EXPECT_EQ(holder.TakePrompt(), "");

  out << "a" << 'b' << "c\nd\nname: " << std::flush;
  EXPECT_EQ(screen.str(), "menu\nabc\nd\n");
  // A flush does not end the held line, so text written after it joins the same prompt.
  out << "more: " << std::flush;
  EXPECT_EQ(holder.TakePrompt(), "name: more: ");

  out << "\n" << std::flush;
  EXPECT_EQ(screen.str(), "menu\nabc\nd\n\n");
  EXPECT_EQ(holder.TakePrompt(), "");
}

TEST(PromptHoldingBufTest, WhatIsHeldIsWrittenAtTheEnd) {
  std::stringbuf screen;
  {
    PromptHoldingBuf holder(screen);
    std::ostream out(&holder);
    out << "done\nlast" << std::flush;
    holder.Release();
    EXPECT_EQ(screen.str(), "done\nlast");
    // Held anew after the release; only the destructor, at the end of this scope, writes it.
    out << " words" << std::flush;
  }
  EXPECT_EQ(screen.str(), "done\nlast words");
}

// Behind the output converter, the editor gets its prompt as UTF-8.
TEST(PromptHoldingBufTest, PromptComesAsTheTerminalShowsIt) {
  std::stringbuf screen;
  PromptHoldingBuf holder(screen);
  Utf8Output converter(holder);
  std::ostream out(&converter);
  out << "정보\n이름: " << std::flush;
  // Three UTF-8 bytes for each of the two syllables before the break.
  EXPECT_EQ(screen.str(), "\xEC\xA0\x95\xEB\xB3\xB4\n");
  EXPECT_EQ(holder.TakePrompt(), "\xEC\x9D\xB4\xEB\xA6\x84: ");
}

}  // namespace
