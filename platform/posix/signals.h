// The program's one place for signals. Every signal sent from outside whose
// default is to end the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM,
// SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT
// and the real-time signals) still ends it by its default action, so the
// status is 128 plus the signal's number, but first runs the cleanups
// registered here: removing a save's named temporary file, and any state the
// terminal must get back (RestoreTerminalAtEnd()). At a terminal SIGINT instead
// interrupts the question being asked (TakeInterrupt()), and SIGHUP says the
// terminal has hung up: it interrupts the question too (HungUp()), and
// reading ends as at a failed read. SIGWINCH and SIGCONT at a terminal only
// ask for a redraw (TakeResize(), TakeContinue()) and never cut a read or a
// write short; every wait for typed input goes through WaitForInput(),
// which none of these four can slip past. A signal that was ignored when the
// program started stays ignored, and one that a library loaded before it
// handles stays that library's. No signal is ever passed on to other
// processes. SIGPIPE and SIGXFSZ are ignored: a write that cannot be completed
// fails as a write.
//
// Cleanups run inside a signal handler: they may only call async-signal-safe
// functions (unlink, close, tcsetattr, ...), touch nothing but
// `volatile std::sig_atomic_t` flags and data written before those flags
// were set, and never allocate.
#ifndef PLATFORM_POSIX_SIGNALS_H_
#define PLATFORM_POSIX_SIGNALS_H_

#include <signal.h>

#include <csignal>

/// Installs the handlers; `at_terminal` when standard input is a terminal.
void SetUpSignals(bool at_terminal);

/// A cleanup to run before a signal ends the program.
using SignalCleanup = void (*)();

/// Registers `cleanup`, once, for every later fatal signal; registering the
/// same one again does nothing. A handful fit; false when there is no room.
bool AddSignalCleanup(SignalCleanup cleanup);

/// True, once, when SIGINT has come at a terminal since the last call.
bool TakeInterrupt();

/// True when SIGINT has come at a terminal and not yet been taken.
bool InterruptPending();

/// How many times SIGINT has come at a terminal, counting round at
/// SIG_ATOMIC_MAX; taking or forgetting an interrupt leaves it as it is.
std::sig_atomic_t InterruptCount();

/// True once SIGHUP has come at a terminal: it has hung up, even if it can
/// still be read.
bool HungUp();

/// True, once, when the terminal's window changed its size (SIGWINCH) since
/// the last call.
bool TakeResize();

/// True, once, when the program went on after a stop (SIGCONT) since the
/// last call.
bool TakeContinue();

/// What ended a wait for input.
enum class Woken {
  kInput,   ///< The descriptor can be read (or has ended, or failed).
  kSignal,  ///< A signal noted above came: the flags say which.
  kFailed,  ///< The wait itself failed; errno says why.
};

/// Waits until `descriptor` can be read or a signal that a question must
/// see (SIGINT, SIGHUP, SIGWINCH, SIGCONT at a terminal) has come. One that
/// came at any moment since the last wait ended ends this one at once, so
/// a signal between looking at the flags and waiting is never missed.
Woken WaitForInput(int descriptor);

/// Keeps the settings that the terminal on `descriptor` has now, and puts
/// them back before a signal ends the program, whatever a line editor has
/// made of them since. Only the first call counts.
void RestoreTerminalAtEnd(int descriptor);

/// Holds off every signal that ends the program for as long as it lives, so
/// that a few steps that must not be cut apart run whole; one that comes
/// meanwhile takes effect when it goes.
class FatalSignalsHeld {
 public:
  FatalSignalsHeld();
  FatalSignalsHeld(const FatalSignalsHeld&) = delete;
  FatalSignalsHeld& operator=(const FatalSignalsHeld&) = delete;
  ~FatalSignalsHeld();

 private:
  sigset_t saved_;
};

#endif  // PLATFORM_POSIX_SIGNALS_H_
