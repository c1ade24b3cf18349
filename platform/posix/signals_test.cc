// The signals that end the program run its cleanups first and still end it
// as they would have; at a terminal SIGINT, SIGHUP, SIGWINCH and SIGCONT are
// only noted. Each case runs
// in a child process of its own, as a death test.
#include "platform/posix/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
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

// Those whose default is to end the program, sent from outside; SIGQUIT and
// SIGXCPU would dump a core, which the child is not allowed.
TEST_F(SignalsTest, EachFatalSignalCleansUpAndEndsTheProgramByItself) {
  for (const int number : {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGALRM, SIGUSR1,
                           SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR,
                           SIGSTKFLT, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX}) {
    std::ofstream(marker) << "x";
    EXPECT_EXIT(
        {
          rlimit no_core;
          no_core.rlim_cur = no_core.rlim_max = 0;
          setrlimit(RLIMIT_CORE, &no_core);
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

// At a terminal SIGINT interrupts, SIGHUP says the terminal hung up (the
// read then ends the run), and SIGWINCH and SIGCONT ask for a redraw, each
// noted once; none ends the program or runs the cleanups.
TEST_F(SignalsTest, AtATerminalSignalsAreNotedForTheRead) {
  EXPECT_EXIT(
      {
        SetUpSignals(true);
        AddSignalCleanup(RemoveMarker);
        if (HungUp() || TakeResize() || TakeContinue()) _exit(2);
        raise(SIGINT);
        raise(SIGHUP);
        raise(SIGWINCH);
        raise(SIGCONT);
        if (!InterruptPending() || !TakeInterrupt() || TakeInterrupt()) {
          _exit(3);
        }
        if (!HungUp() || !HungUp()) _exit(4);
        if (!TakeResize() || TakeResize()) _exit(5);
        if (!TakeContinue() || TakeContinue()) _exit(6);
        _exit(access(marker, F_OK) == 0 ? 0 : 7);
      },
      ::testing::ExitedWithCode(0), "");
}

// A line editor leaves the terminal without echo or line editing while it
// reads; a signal that ends the program puts the settings of the start
// back first.
TEST_F(SignalsTest, AnEndingSignalPutsTheTerminalsSettingsBack) {
  const int controller = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(controller, 0);
  ASSERT_EQ(grantpt(controller), 0);
  ASSERT_EQ(unlockpt(controller), 0);
  const int terminal = open(ptsname(controller), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  termios start;
  ASSERT_EQ(tcgetattr(terminal, &start), 0);
  ASSERT_NE(start.c_lflag & ICANON, 0u);
  ASSERT_NE(start.c_lflag & ECHO, 0u);
  for (const int number : {SIGTERM, SIGALRM, SIGUSR2, SIGVTALRM, SIGRTMIN}) {
    EXPECT_EXIT(
        {
          SetUpSignals(true);
          RestoreTerminalAtEnd(terminal);
          termios raw = start;
          raw.c_lflag &= ~(ICANON | ECHO);
          tcsetattr(terminal, TCSANOW, &raw);
          raise(number);
          _exit(0);
        },
        ::testing::KilledBySignal(number), "")
        << number;
    termios after;
    ASSERT_EQ(tcgetattr(terminal, &after), 0);
    EXPECT_NE(after.c_lflag & ICANON, 0u) << number;
    EXPECT_NE(after.c_lflag & ECHO, 0u) << number;
  }
  close(terminal);
  close(controller);
}

// A handler that a library loaded before the program set stays.
void Noted(int) {}

TEST_F(SignalsTest, ASignalHandledBeforeTheProgramStaysHandled) {
  EXPECT_EXIT(
      {
        std::signal(SIGUSR1, Noted);
        SetUpSignals(false);
        AddSignalCleanup(RemoveMarker);
        raise(SIGUSR1);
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

// Signals the starter held off, waiting while the handlers are set, find
// what they would have found after: the one ignored at start is dropped,
// the next is the program's and ends it, after the cleanups registered
// once the handlers were set, since the starter's hold lasts until it ends
// it.
TEST_F(SignalsTest, SignalsWaitingWhileTheHandlersAreSetFindWhatStays) {
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);
        sigset_t waiting;
        sigemptyset(&waiting);
        sigaddset(&waiting, SIGHUP);
        sigaddset(&waiting, SIGTERM);
        sigprocmask(SIG_BLOCK, &waiting, nullptr);
        raise(SIGHUP);
        raise(SIGTERM);
        SetUpSignals(false);
        AddSignalCleanup(RemoveMarker);
        sigprocmask(SIG_UNBLOCK, &waiting, nullptr);
        _exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
