// The fuzzing target for the terminal path: the fuzzer's bytes are typed at
// a pseudo-terminal that is both standard input and standard output, and the
// whole program runs on it. An even first byte chooses a UTF-8 locale and a
// raw terminal, so every key goes through the line editor (libedit) and the
// program's own key reader; an odd one chooses a CP949 terminal with the
// kernel's line editing. Everything is typed before the program starts, and
// once the program has read it all and gone quiet the terminal hangs up,
// which ends the run.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#include <vector>

/// The program's own main(), built under this name for the fuzzing targets.
int RunEmployeeManager(int argc, char** argv);

namespace {

// What a terminal's input buffer takes whole, so typing never waits.
constexpr std::size_t kMostTyped = 4000;
constexpr int kQuietMilliseconds = 10;

std::vector<char> ReadAll(int descriptor) {
  std::vector<char> bytes;
  char piece[4096];
  for (ssize_t got = read(descriptor, piece, sizeof piece); got > 0;
       got = read(descriptor, piece, sizeof piece)) {
    bytes.insert(bytes.end(), piece, piece + got);
  }
  return bytes;
}

// Takes what the program shows, so its writes never wait; hangs up once
// nothing typed is left unread and nothing was shown for a while.
void ShowAndHangUp(int controller, int terminal) {
  char shown[4096];
  for (;;) {
    pollfd watch = {controller, POLLIN, 0};
    if (poll(&watch, 1, kQuietMilliseconds) > 0) {
      if (read(controller, shown, sizeof shown) <= 0) break;
      continue;
    }
    int unread = 0;
    if (ioctl(terminal, FIONREAD, &unread) != 0 || unread == 0) break;
  }
  close(controller);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char> typed = ReadAll(STDIN_FILENO);
  if (typed.empty()) return 0;
  if (typed.size() > kMostTyped) typed.resize(kMostTyped);
  const bool cp949 = (typed[0] & 1) != 0;
  setenv("LC_ALL", cp949 ? "ko_KR.CP949" : "C.UTF-8", 1);
  setenv("TERM", "xterm", 1);
  // No ~/.editrc of whoever runs the fuzzer.
  setenv("HOME", ".", 1);
  const int controller = posix_openpt(O_RDWR | O_NOCTTY);
  if (controller < 0 || grantpt(controller) != 0 || unlockpt(controller) != 0) {
    return 0;
  }
  const int terminal = open(ptsname(controller), O_RDWR | O_NOCTTY);
  if (terminal < 0) return 0;
  // Ctrl-S typed would stop the program's output until a Ctrl-Q, as at any
  // terminal: the terminal's flow control is not the program's to fuzz.
  termios settings;
  tcgetattr(terminal, &settings);
  if (cp949) {
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  } else {
    cfmakeraw(&settings);
  }
  tcsetattr(terminal, TCSANOW, &settings);
  if (write(controller, typed.data() + 1, typed.size() - 1) < 0) return 0;
  dup2(terminal, STDIN_FILENO);
  dup2(terminal, STDOUT_FILENO);
  close(terminal);
  std::thread(ShowAndHangUp, controller, STDIN_FILENO).detach();
  return RunEmployeeManager(argc, argv);
}
