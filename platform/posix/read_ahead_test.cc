// What a terminal sends at once, read in one piece and handed out across
// the questions after it; a pipe or a pseudo-terminal stands for the
// terminal.
#include "platform/posix/read_ahead.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "input/console_input.h"
#include "platform/posix/signals.h"
#include "platform/posix/terminal_input.h"

namespace {

// True when nothing is left to read on `descriptor`.
bool Drained(int descriptor) {
  pollfd watch = {descriptor, POLLIN, 0};
  return poll(&watch, 1, 0) == 0;
}

void Send(int descriptor, const std::string& bytes) {
  ASSERT_EQ(write(descriptor, bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
}

// Waits until `count` bytes can be read on `descriptor`: a pseudo-terminal
// passes on what its other end was sent a moment later.
bool Holds(int descriptor, int count) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int held = 0;
  while (ioctl(descriptor, FIONREAD, &held) == 0 && held < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return held >= count;
}

// `count` bytes taken one at a time, going on after a signal as the
// readers do; fewer when reading ends.
std::string Take(ReadAhead& typed, std::size_t count) {
  std::string taken;
  while (taken.size() < count) {
    char byte = 0;
    const ReadAhead::Got got = typed.Next(byte);
    if (got == ReadAhead::Got::kBytes) {
      taken += byte;
    } else if (got != ReadAhead::Got::kSignal) {
      break;
    }
  }
  return taken;
}

class ReadAheadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(ends_), 0);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      sigaction(kSignals[i], nullptr, &saved_[i]);
    }
  }
  void TearDown() override {
    close(ends_[0]);
    close(ends_[1]);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      sigaction(kSignals[i], &saved_[i], nullptr);
    }
    TakeInterrupt();
  }

  int ends_[2] = {-1, -1};
  static constexpr int kSignals[] = {SIGINT,  SIGTERM, SIGHUP,
                                     SIGQUIT, SIGPIPE, SIGXFSZ};
  struct sigaction saved_[std::size(kSignals)] = {};
};

// A paste of a whole dialogue: one read takes it, and each question gets
// its own line; what a question drops of its line (past the choice, past
// the field's size, after a bad number) is never a later line.
TEST_F(ReadAheadTest, LinesReadAtOnceAnswerTheQuestionsAfter) {
  TerminalInput typed(ends_[0]);
  std::ostringstream shown;
  ConsoleInput input(typed, shown);
  Send(ends_[1], "1 and more\n홍길동\n서울\n15o\n150\n2007 3 5\n");

  EXPECT_EQ(input.AskChoice(""), '1');
  EXPECT_TRUE(Drained(ends_[0]));
  ASSERT_TRUE(input.DiscardPendingInput());
  const std::optional<String> name = input.ReadLine(5, Question::kName);
  ASSERT_TRUE(name);
  EXPECT_STREQ(name->CStr(), "홍길");
  EXPECT_TRUE(input.LineWasCut());
  const std::optional<String> address = input.ReadLine(64, Question::kAddress);
  ASSERT_TRUE(address);
  EXPECT_STREQ(address->CStr(), "서울");
  EXPECT_EQ(input.AskNumber(""), 150);
  EXPECT_NE(shown.str().find("숫자를 잘못 입력하셨습니다."), std::string::npos);
  const std::optional<Date> hired = input.AskDate("");
  ASSERT_TRUE(hired);
  EXPECT_EQ(hired->year(), 2007);
  EXPECT_EQ(hired->day(), 5);
}

// Each stage is sent, then what it lets through is taken: a key's escape
// sequence or a paste marker cut between two reads comes out as when it
// comes whole, and each stage is taken in a single read.
TEST_F(ReadAheadTest, SequencesCutBetweenReadsComeOutWhole) {
  const struct {
    const char* what;
    std::string sent[2];
    std::string taken[2];
  } cases[] = {
      {"Up", {"a\x1b[", "A\n"}, {"a", "\x1b[A\n"}},
      {"a marker", {"b\x1b[20", "0~c\x1b[201~\n"}, {"b", "c\n"}},
      {"Esc, then a key", {"d\x1b", "x\n"}, {"d", "\x1bx\n"}},
  };
  for (const auto& c : cases) {
    ReadAhead typed(ends_[0]);
    for (int stage = 0; stage < 2; ++stage) {
      Send(ends_[1], c.sent[stage]);
      EXPECT_EQ(Take(typed, c.taken[stage].size()), c.taken[stage])
          << c.what << ", stage " << stage;
      EXPECT_TRUE(Drained(ends_[0])) << c.what << ", stage " << stage;
    }
  }
}

// What was read before a Ctrl-C goes with it, as the terminal's own queue
// does, unless the terminal keeps that (noflsh); either way the keys typed
// after it are read.
TEST_F(ReadAheadTest, ACtrlCDropsWhatWasReadBeforeIt) {
  SetUpSignals(true);
  for (const bool keeps : {false, true}) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios settings{};
    ASSERT_EQ(tcgetattr(slave, &settings), 0);
    cfmakeraw(&settings);
    if (keeps) settings.c_lflag |= NOFLSH;
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &settings), 0);
    ReadAhead typed(slave);
    Send(master, "ab");
    ASSERT_TRUE(Holds(slave, 2));
    EXPECT_EQ(Take(typed, 1), "a");
    std::raise(SIGINT);
    TakeInterrupt();
    Send(master, "c");
    EXPECT_EQ(Take(typed, 1), keeps ? "b" : "c") << keeps;
    close(master);
    close(slave);
  }
}

}  // namespace
