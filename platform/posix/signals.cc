#include "platform/posix/signals.h"

#include <termios.h>

#include <csignal>
#include <cstddef>

namespace {

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t kMostCleanups = 4;

// Filled before `cleanup_count` counts them, so a handler sees only whole
// entries.
SignalCleanup cleanups[kMostCleanups] = {};
volatile std::sig_atomic_t cleanup_count = 0;
volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t hung_up = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t continued = 0;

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

void NoteInterrupt(int) { interrupted = 1; }
void NoteHangUp(int) { hung_up = 1; }
void NoteResize(int) { resized = 1; }
void NoteContinue(int) { continued = 1; }

bool TakeFlag(volatile std::sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

bool WasIgnored(int number) {
  struct sigaction current = {};
  return sigaction(number, nullptr, &current) == 0 &&
         current.sa_handler == SIG_IGN;
}

void Handle(int number, void (*handler)(int), int flags = 0) {
  struct sigaction action = {};
  action.sa_handler = handler;
  // Every fatal signal waits while a handler runs, so the cleanups run once.
  sigemptyset(&action.sa_mask);
  for (const int fatal : kFatalSignals) sigaddset(&action.sa_mask, fatal);
  // No SA_RESTART unless asked: a read waiting for an answer, or a write
  // waiting for a FIFO's reader, must return when SIGINT interrupts it.
  action.sa_flags = flags;
  sigaction(number, &action, nullptr);
}

}  // namespace

void SetUpSignals(bool at_terminal) {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  for (const int number : kFatalSignals) {
    if (WasIgnored(number)) continue;
    if (at_terminal && number == SIGHUP) {
      Handle(SIGHUP, NoteHangUp);
    } else if (at_terminal && number == SIGINT) {
      Handle(SIGINT, NoteInterrupt);
    } else {
      Handle(number, EndBySignal);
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

bool HungUp() { return hung_up != 0; }

bool TakeResize() { return TakeFlag(resized); }

bool TakeContinue() { return TakeFlag(continued); }

void RestoreTerminalAtEnd(int descriptor) {
  if (terminal_descriptor >= 0 ||
      tcgetattr(descriptor, &terminal_settings) != 0) {
    return;
  }
  terminal_descriptor = descriptor;
  AddSignalCleanup(RestoreTerminal);
}

FatalSignalsHeld::FatalSignalsHeld() {
  sigset_t fatal;
  sigemptyset(&fatal);
  for (const int number : kFatalSignals) sigaddset(&fatal, number);
  sigprocmask(SIG_BLOCK, &fatal, &saved_);
}

FatalSignalsHeld::~FatalSignalsHeld() {
  sigprocmask(SIG_SETMASK, &saved_, nullptr);
}
