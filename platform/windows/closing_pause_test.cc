#include "platform/windows/closing_pause.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Event = PausingConsole::Event;

// A console that serves `processes` and reports `events`, then nothing
// more.
class ScriptedConsole : public PausingConsole {
 public:
  ScriptedConsole(unsigned long processes, std::vector<Event> events)
      : processes_(processes), events_(std::move(events)) {}

  unsigned long AttachedProcesses() override { return processes_; }
  void DropTypedAhead() override { dropped_at = read; }
  Event NextEvent() override {
    return read < events_.size() ? events_[read++] : Event::kGone;
  }

  std::size_t read = 0;
  std::size_t dropped_at = ~std::size_t{0};

 private:
  unsigned long processes_;
  std::vector<Event> events_;
};

const std::string kPrompt = "창을 닫으려면 아무 키나 누르세요. ";

// Only a console of the program's own waits, and then for a key pressed:
// what was typed ahead is dropped first, a key let go or the mouse does not
// end the wait, and a console that fails ends it rather than waiting for
// ever.
TEST(ClosingPauseTest, OnlyAWindowOfItsOwnWaitsForAKeyPressed) {
  const Event kKey = Event::kKeyPressed;
  const Event kOther = Event::kOther;
  const struct {
    unsigned long processes;
    std::vector<Event> events;
    std::string shown;
    std::size_t read;
  } cases[] = {
      {1, {kKey, kKey}, kPrompt + "\n", 1},
      {1, {kOther, kOther, kKey, kKey}, kPrompt + "\n", 3},
      {1, {kOther}, kPrompt + "\n", 1},
      {2, {kKey}, "", 0},  // started from cmd or PowerShell
      {0, {kKey}, "", 0},  // the console cannot tell
  };
  for (const auto& c : cases) {
    ScriptedConsole console(c.processes, c.events);
    std::stringbuf screen;
    PauseIfWindowIsOwn(console, screen);
    EXPECT_EQ(screen.str(), c.shown) << c.processes << " " << c.read;
    EXPECT_EQ(console.read, c.read) << c.processes << " " << c.read;
    if (c.read > 0) {
      EXPECT_EQ(console.dropped_at, 0u) << c.read;
    }
  }
}

}  // namespace
