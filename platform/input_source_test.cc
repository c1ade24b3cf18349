#include "platform/input_source.h"

#include <gtest/gtest.h>

namespace {

// Only a cancel or an interrupt is lifted; an end or an error holds, so no
// reader can go on past them.
TEST(StickyStopTest, LiftsOnlyACancelOrAnInterrupt) {
  const struct {
    InputStop why;
    bool lifted;
  } kCases[] = {
      {InputStop::kEnd, false},
      {InputStop::kCancelled, true},
      {InputStop::kInterrupted, true},
      {InputStop::kError, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.why));
    StickyStop stop;
    stop.Record(c.why, c.why == InputStop::kError ? 5 : 0);
    EXPECT_TRUE(stop.stopped());
    EXPECT_EQ(stop.Lift(), c.lifted);
    EXPECT_EQ(stop.stopped(), !c.lifted);
    EXPECT_EQ(stop.why(), c.why);
    EXPECT_EQ(stop.error(), c.why == InputStop::kError ? 5 : 0);
  }
}

TEST(StickyStopTest, NothingToLiftBeforeAStop) {
  StickyStop stop;
  EXPECT_FALSE(stop.stopped());
  EXPECT_FALSE(stop.Lift());
  EXPECT_EQ(stop.why(), InputStop::kEnd);
}

}  // namespace
