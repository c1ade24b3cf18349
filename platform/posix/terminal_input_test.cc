// Typed input from a real pseudo-terminal: Ctrl-D, a hang-up and SIGINT
// each stop the read with their own reason.
#include "platform/posix/terminal_input.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/scripted_source.h"

namespace {

// Reads the line that is typed next: a canonical terminal hands it over whole.
std::string ReadLine(std::streambuf& buffer) {
  std::string read;
  for (int byte = buffer.sbumpc(); byte != EOF; byte = buffer.sbumpc()) {
    read += static_cast<char>(byte);
    if (byte == '\n') break;
  }
  return read;
}

class TerminalInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      sigaction(kSignals[i], nullptr, &saved_[i]);
    }
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
  }
  void TearDown() override {
    if (master_ >= 0) close(master_);
    close(slave_);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      sigaction(kSignals[i], &saved_[i], nullptr);
    }
    TakeInterrupt();
  }
  void Type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()),
              static_cast<ssize_t>(keys.size()));
  }

  int master_ = -1;
  int slave_ = -1;
  static constexpr int kSignals[] = {SIGINT,  SIGTERM, SIGHUP,
                                     SIGQUIT, SIGPIPE, SIGXFSZ};
  struct sigaction saved_[std::size(kSignals)] = {};
};

TEST_F(TerminalInputTest, CtrlDCancelsAndReadingGoesOn) {
  TerminalInput input(slave_);
  EXPECT_TRUE(input.Interactive());
  Type("ab\n\x04");
  EXPECT_EQ(ReadAll(input), "ab\n");
  EXPECT_EQ(input.WhyStopped(), InputStop::kCancelled);
  EXPECT_EQ(input.sgetc(), EOF);  // the stop holds until resumed
  input.Resume();
  Type("cd\n");
  EXPECT_EQ(ReadLine(input), "cd\n");
}

TEST_F(TerminalInputTest, AHangUpIsAReadError) {
  TerminalInput input(slave_);
  Type("ab\n");
  EXPECT_EQ(ReadLine(input), "ab\n");
  close(master_);
  master_ = -1;
  EXPECT_EQ(ReadAll(input), "");
  EXPECT_EQ(input.WhyStopped(), InputStop::kError);
  EXPECT_NE(input.ErrorNumber(), 0);
  input.Resume();
  EXPECT_EQ(input.sgetc(), EOF);
  EXPECT_EQ(input.WhyStopped(), InputStop::kError);
}

TEST_F(TerminalInputTest, TheTerminalTellsCtrlDFromAHangUp) {
  EXPECT_EQ(TerminalHangUp(slave_), 0);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  EXPECT_NE(TerminalHangUp(pipe_ends[0]), 0);  // no terminal to ask
  close(pipe_ends[0]);
  close(pipe_ends[1]);
  close(master_);
  master_ = -1;
  EXPECT_NE(TerminalHangUp(slave_), 0);
}

// SIGINT that came before the read stops it at once, and one that comes
// while it waits makes it give up; a forgotten one does neither.
TEST_F(TerminalInputTest, SigintInterruptsTheRead) {
  SetUpSignals(true);
  TerminalInput input(slave_);
  std::raise(SIGINT);
  EXPECT_EQ(ReadAll(input), "");
  EXPECT_EQ(input.WhyStopped(), InputStop::kInterrupted);
  input.Resume();

  std::raise(SIGINT);
  input.ForgetInterrupt();
  Type("x\n");
  EXPECT_EQ(ReadLine(input), "x\n");

  // Sent until the waiting read has given up, whenever it started waiting.
  std::atomic<bool> done{false};
  const pthread_t reader = pthread_self();
  std::thread interrupter([&] {
    while (!done) {
      pthread_kill(reader, SIGINT);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  EXPECT_EQ(ReadAll(input), "");
  done = true;
  interrupter.join();
  EXPECT_EQ(input.WhyStopped(), InputStop::kInterrupted);
}

}  // namespace
