#include "platform/windows/crlf_output.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

namespace {

// Every LF becomes CR LF, wherever the writes and the buffer's ends fall;
// nothing else changes, a CR already there included.
TEST(CrLfOutputTest, EveryLineFeedGetsItsCarriageReturn) {
  const struct {
    std::string written;
    std::string passed;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"\n", "\r\n"},
      {"a\nb\n\nc", "a\r\nb\r\n\r\nc"},
      {"x\r\ny", "x\r\r\ny"},
      {std::string(40000, 'k') + "\n" + std::string(20000, '\n'),
       std::string(40000, 'k') + "\r\n" +
           [] {
             std::string breaks;
             for (int i = 0; i < 20000; ++i) breaks += "\r\n";
             return breaks;
           }()},
  };
  for (const auto& c : cases) {
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{7}, std::size_t{70000}}) {
      std::stringbuf target;
      {
        CrLfOutput crlf(target);
        std::ostream out(&crlf);
        for (std::size_t at = 0; at < c.written.size(); at += piece) {
          out << c.written.substr(at, piece);
        }
      }
      EXPECT_EQ(target.str(), c.passed)
          << c.written.substr(0, 20) << ", pieces of " << piece;
    }
  }
}

// A flush reaches the target's own flush, after every byte written so far.
TEST(CrLfOutputTest, FlushPassesEverythingOnAndFlushesTheTarget) {
  struct Target : std::stringbuf {
    int sync() override {
      at_sync = str();
      return 0;
    }
    std::string at_sync;
  } target;
  CrLfOutput crlf(target);
  std::ostream out(&crlf);
  out << "prompt\n >> " << std::flush;
  EXPECT_EQ(target.at_sync, "prompt\r\n >> ");
}

}  // namespace
