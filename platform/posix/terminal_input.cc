#include "platform/posix/terminal_input.h"

#include <poll.h>
#include <termios.h>

#include <cerrno>

// A read that gives nothing looks the same after Ctrl-D and after a hang-up,
// and errno tells neither: only the terminal knows.
int TerminalHangUp(int descriptor) {
  if (HungUp()) return EIO;
  pollfd watch = {descriptor, POLLIN, 0};
  if (poll(&watch, 1, 0) == 1 &&
      (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    return EIO;
  }
  termios settings;
  if (tcgetattr(descriptor, &settings) != 0) return errno != 0 ? errno : EIO;
  return 0;
}

void TypedInput::Resume() {
  // What was read before the stop went with it.
  if (stop_.Lift()) setg(nullptr, nullptr, nullptr);
}

int TypedInput::Stop(InputStop why, int error) {
  stop_.Record(why, error);
  return traits_type::eof();
}

int TypedInput::StopAtNothingRead(int descriptor) {
  const int hang_up = TerminalHangUp(descriptor);
  return hang_up != 0 ? Stop(InputStop::kError, hang_up)
                      : Stop(InputStop::kCancelled, 0);
}

// An interrupt that came while nothing was being read takes effect at the
// next read, unless the menu has forgotten it first. The read waits in
// WaitForInput(), which a signal that comes right after the flags were
// looked at still ends.
int TerminalInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (stopped()) return traits_type::eof();
  for (;;) {
    if (HungUp()) return Stop(InputStop::kError, EIO);
    if (TakeInterrupt()) return Stop(InputStop::kInterrupted, 0);
    char* begin = nullptr;
    char* end = nullptr;
    switch (typed_.NextPiece(begin, end)) {
      case ReadAhead::Got::kBytes:
        setg(begin, begin, end);
        return traits_type::to_int_type(*gptr());
      case ReadAhead::Got::kEnd:
        return StopAtNothingRead(typed_.descriptor());
      case ReadAhead::Got::kSignal:
        continue;
      case ReadAhead::Got::kFailed:
        return Stop(InputStop::kError, errno);
    }
  }
}
