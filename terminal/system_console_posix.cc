// The console on Linux and other POSIX systems: the standard descriptors,
// with UTF-8 presentation where a terminal asks for it.
#include <unistd.h>

#include <csignal>

#include "terminal/posix_streams.h"
#include "terminal/system_console.h"
#include "terminal/terminal_console.h"

namespace {

class PosixConsole : public SystemConsole {
 public:
  PosixConsole()
      : stdin_(STDIN_FILENO),
        stdout_(STDOUT_FILENO),
        terminal_(stdin_, stdout_, ProbeStandardStreams()) {}

  InputSource& input() override { return terminal_.input(); }
  std::streambuf& output() override { return terminal_.output(); }
  int FinishOutput() override {
    terminal_.output().pubsync();
    stdout_.pubsync();
    return stdout_.ErrorNumber();
  }

 private:
  FdInput stdin_;
  FdOutput stdout_;
  TerminalConsole terminal_;
};

}  // namespace

std::unique_ptr<SystemConsole> OpenSystemConsole() {
  // A write that cannot be completed (a reader that has gone, a file size
  // limit) must fail as a write, not end the program with the register.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  return std::make_unique<PosixConsole>();
}
