// Answers typed at a terminal on a POSIX system. At a terminal neither Ctrl-D
// nor Ctrl-C is the end of the run: Ctrl-D on an empty line makes a read give
// nothing, which is a cancel unless the terminal itself has gone away, and
// Ctrl-C (SIGINT, caught by platform/posix/signals.h) makes the waiting read
// give up with an interrupt. A terminal that hangs up is a read error.
#ifndef PLATFORM_POSIX_TERMINAL_INPUT_H_
#define PLATFORM_POSIX_TERMINAL_INPUT_H_

#include "platform/input_source.h"
#include "platform/posix/read_ahead.h"
#include "platform/posix/signals.h"

/// The system's error number when the terminal on `descriptor` has hung up
/// or cannot be asked, else 0.
int TerminalHangUp(int descriptor);

/// The reasons a terminal read can give nothing, shared by every source of
/// typed input.
class TypedInput : public InputSource {
 public:
  InputStop WhyStopped() const override { return stop_.why(); }
  int ErrorNumber() const override { return stop_.error(); }
  void Resume() override;
  bool Interactive() const override { return true; }
  void ForgetInterrupt() override { TakeInterrupt(); }

 protected:
  /// Records a stop and gives end of file.
  int Stop(InputStop why, int error);
  /// A read of `descriptor` gave nothing: a hang-up or Ctrl-D.
  int StopAtNothingRead(int descriptor);
  bool stopped() const { return stop_.stopped(); }
  std::streamsize showmanyc() override { return stopped() ? -1 : 0; }

 private:
  StickyStop stop_;
};

/// Lines as the terminal's own line editing hands them over, as much as it
/// has at a time from `descriptor`, with any paste markers taken out.
class TerminalInput : public TypedInput {
 public:
  explicit TerminalInput(int descriptor) : typed_(descriptor) {}

 protected:
  int underflow() override;

 private:
  ReadAhead typed_;
};

#endif  // PLATFORM_POSIX_TERMINAL_INPUT_H_
