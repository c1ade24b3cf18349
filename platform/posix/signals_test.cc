// The signals that end the program run its cleanups first and still end it
// as they would have; at a terminal SIGINT only interrupts. Each case runs
// in a child process of its own, as a death test.
#include "platform/posix/signals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The file the cleanup removes, as a save's named temporary would be.
char marker[256];

void RemoveMarker() { unlink(marker); }

class SignalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests run at once in processes of their own: a marker each.
    const std::string path =
        (fs::path(::testing::TempDir()) /
         ::testing::UnitTest::GetInstance()->current_test_info()->name())
            .string();
    path.copy(marker, sizeof marker - 1);
    marker[path.size()] = '\0';
    std::ofstream(marker) << "x";
  }
  void TearDown() override { fs::remove(marker); }
};

TEST_F(SignalsTest, EachFatalSignalCleansUpAndEndsTheProgramByItself) {
  for (const int number : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
    std::ofstream(marker) << "x";
    EXPECT_EXIT(
        {
          SetUpSignals(false);
          AddSignalCleanup(RemoveMarker);
          raise(number);
          _exit(0);
        },
        ::testing::KilledBySignal(number), "")
        << number;
    EXPECT_FALSE(fs::exists(marker)) << number;
  }
}

// Held off, a signal waits for the steps that must not be cut apart, then
// has its effect.
TEST_F(SignalsTest, AHeldSignalComesWhenTheHoldEnds) {
  EXPECT_EXIT(
      {
        SetUpSignals(false);
        AddSignalCleanup(RemoveMarker);
        {
          const FatalSignalsHeld held;
          raise(SIGTERM);
          if (access(marker, F_OK) != 0) _exit(3);  // too early
        }
        _exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(SignalsTest, AtATerminalSigintInterruptsAndSighupIsLeftToTheRead) {
  EXPECT_EXIT(
      {
        SetUpSignals(true);
        AddSignalCleanup(RemoveMarker);
        raise(SIGINT);
        raise(SIGHUP);
        if (!InterruptPending() || !TakeInterrupt() || TakeInterrupt()) {
          _exit(3);
        }
        _exit(access(marker, F_OK) == 0 ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

// Whoever started the program ignoring a signal (nohup, a background job)
// keeps it ignored.
TEST_F(SignalsTest, ASignalIgnoredAtStartStaysIgnored) {
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);
        SetUpSignals(false);
        AddSignalCleanup(RemoveMarker);
        raise(SIGHUP);
        _exit(access(marker, F_OK) == 0 ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
