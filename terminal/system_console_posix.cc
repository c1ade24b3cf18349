// The console on Linux and other POSIX systems: the standard streams, with
// UTF-8 presentation where a terminal asks for it.
#include <iostream>

#include "terminal/system_console.h"
#include "terminal/terminal_console.h"

namespace {

class PosixConsole : public SystemConsole {
 public:
  PosixConsole()
      : stdin_(*std::cin.rdbuf()),
        terminal_(stdin_, *std::cout.rdbuf(), ProbeStandardStreams()) {}

  InputSource& input() override { return terminal_.input(); }
  std::streambuf& output() override { return terminal_.output(); }

 private:
  StreamInput stdin_;
  TerminalConsole terminal_;
};

}  // namespace

std::unique_ptr<SystemConsole> OpenSystemConsole() {
  // The console streams get their own buffers; nothing here uses stdio.
  std::ios::sync_with_stdio(false);
  return std::make_unique<PosixConsole>();
}
