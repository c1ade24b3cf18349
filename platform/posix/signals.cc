#include "platform/posix/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>

namespace {

// Every signal that comes from outside and ends the program by default.
// The program's own faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// SIGTRAP, SIGSYS) keep their default, and the sanitizers' reports, since
// nothing can be trusted after one; SIGPIPE and SIGXFSZ are ignored; the
// real-time signals are added when the set is made.
constexpr int kFatalSignals[] = {
    SIGINT,    SIGTERM, SIGHUP,  SIGQUIT,   SIGALRM,
    SIGUSR1,   SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

sigset_t MakeFatalSet() {
  sigset_t fatal;
  sigemptyset(&fatal);
  for (const int number : kFatalSignals) sigaddset(&fatal, number);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
    sigaddset(&fatal, number);
  }
  return fatal;
}

// Made before any handler is installed, and only read after that.
const sigset_t& FatalSet() {
  static const sigset_t fatal = MakeFatalSet();
  return fatal;
}
constexpr std::size_t kMostCleanups = 4;

// Filled before `cleanup_count` counts them, so a handler sees only whole
// entries.
SignalCleanup cleanups[kMostCleanups] = {};
volatile std::sig_atomic_t cleanup_count = 0;
volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t interrupt_count = 0;
volatile std::sig_atomic_t hung_up = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t continued = 0;

// Each noted signal writes a byte here, and every wait for input watches
// the other end: a signal that comes after the flags were looked at, but
// before the wait began, still ends the wait. Made before the handlers.
int wake_pipe[2] = {-1, -1};

// Written once, before the cleanup that reads them is registered.
termios terminal_settings;
int terminal_descriptor = -1;

void RestoreTerminal() {
  tcsetattr(terminal_descriptor, TCSANOW, &terminal_settings);
}

void RunCleanups() {
  for (std::sig_atomic_t i = 0; i < cleanup_count; ++i) cleanups[i]();
}

// Cleans up, then lets the signal have the effect it would have had without
// this program's handler, so whoever waits for the program sees it.
void EndBySignal(int number) {
  RunCleanups();
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(number);
}

// A full pipe is already readable, so a write that cannot be made is no
// loss.
void Wake() {
  const int saved = errno;
  const char byte = 0;
  const ssize_t written = write(wake_pipe[1], &byte, 1);
  static_cast<void>(written);
  errno = saved;
}

void NoteInterrupt(int) {
  interrupted = 1;
  interrupt_count = interrupt_count == SIG_ATOMIC_MAX ? 0 : interrupt_count + 1;
  Wake();
}
void NoteHangUp(int) {
  hung_up = 1;
  Wake();
}
void NoteResize(int) {
  resized = 1;
  Wake();
}
void NoteContinue(int) {
  continued = 1;
  Wake();
}

bool TakeFlag(volatile std::sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

// Ignored by whoever started the program, or handled by a library loaded
// before it (a preloaded test shim): either way not the program's to take.
// Its own handlers it may set again.
bool TakenBefore(const struct sigaction& before) {
  if ((before.sa_flags & SA_SIGINFO) != 0) return true;
  const auto handler = before.sa_handler;
  return handler != SIG_DFL && handler != EndBySignal &&
         handler != NoteInterrupt && handler != NoteHangUp;
}

// False when the handler could not be set; `before` is then left as it was.
bool Handle(int number, void (*handler)(int), int flags = 0,
            struct sigaction* before = nullptr) {
  struct sigaction action = {};
  action.sa_handler = handler;
  // Every fatal signal waits while a handler runs, so the cleanups run once.
  action.sa_mask = FatalSet();
  // No SA_RESTART unless asked: a read waiting for an answer, or a write
  // waiting for a FIFO's reader, must return when SIGINT interrupts it.
  action.sa_flags = flags;
  return sigaction(number, &action, before) == 0;
}

}  // namespace

void SetUpSignals(bool at_terminal) {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  if (at_terminal && wake_pipe[0] < 0 &&
      pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    wake_pipe[0] = wake_pipe[1] = -1;
  }
  {
    // Each handler is set first and put back when the one it replaced was
    // not the program's to take, one system call a signal instead of a look
    // and then a change. The signals wait meanwhile, so none meets a handler
    // that is not to stay; one ignored at start and come meanwhile is
    // dropped when the ignoring is put back, as it would have been.
    const FatalSignalsHeld held;
    for (int number = 1; number < NSIG; ++number) {
      if (sigismember(&FatalSet(), number) != 1) continue;
      void (*handler)(int) = EndBySignal;
      if (at_terminal && number == SIGHUP) {
        handler = NoteHangUp;
      } else if (at_terminal && number == SIGINT) {
        handler = NoteInterrupt;
      }
      struct sigaction before = {};
      if (Handle(number, handler, 0, &before) && TakenBefore(before)) {
        sigaction(number, &before, nullptr);
      }
    }
  }
  if (at_terminal) {
    // Restarted, so no read or write is cut short for them; a wait that
    // wants to redraw (poll(2), which is never restarted) sees them.
    Handle(SIGWINCH, NoteResize, SA_RESTART);
    Handle(SIGCONT, NoteContinue, SA_RESTART);
  }
}

bool AddSignalCleanup(SignalCleanup cleanup) {
  for (std::sig_atomic_t i = 0; i < cleanup_count; ++i) {
    if (cleanups[i] == cleanup) return true;
  }
  if (static_cast<std::size_t>(cleanup_count) == kMostCleanups) return false;
  cleanups[cleanup_count] = cleanup;
  cleanup_count = cleanup_count + 1;
  return true;
}

bool TakeInterrupt() { return TakeFlag(interrupted); }

bool InterruptPending() { return interrupted != 0; }

std::sig_atomic_t InterruptCount() { return interrupt_count; }

bool HungUp() { return hung_up != 0; }

bool TakeResize() { return TakeFlag(resized); }

bool TakeContinue() { return TakeFlag(continued); }

// Without the pipe (it could not be made) a signal still cuts the wait
// short, as long as it comes during it.
Woken WaitForInput(int descriptor) {
  pollfd watch[2] = {{descriptor, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
  const nfds_t count = wake_pipe[0] >= 0 ? 2 : 1;
  if (poll(watch, count, -1) < 0) {
    return errno == EINTR ? Woken::kSignal : Woken::kFailed;
  }
  if (count == 2 && watch[1].revents != 0) {
    char drained[64];
    while (read(wake_pipe[0], drained, sizeof drained) > 0) {
    }
    return Woken::kSignal;
  }
  return Woken::kInput;
}

void RestoreTerminalAtEnd(int descriptor) {
  if (terminal_descriptor >= 0 ||
      tcgetattr(descriptor, &terminal_settings) != 0) {
    return;
  }
  terminal_descriptor = descriptor;
  AddSignalCleanup(RestoreTerminal);
}

FatalSignalsHeld::FatalSignalsHeld() {
  sigprocmask(SIG_BLOCK, &FatalSet(), &saved_);
}

FatalSignalsHeld::~FatalSignalsHeld() {
  sigprocmask(SIG_SETMASK, &saved_, nullptr);
}
