#include "platform/posix/read_ahead.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/signals.h"

ReadAhead::Got ReadAhead::Next(char& byte) {
  DropAtInterrupt();
  if (next_ == end_) {
    const Got got = Fill();
    if (got != Got::kBytes) return got;
  }
  byte = buffer_[next_++];
  return Got::kBytes;
}

ReadAhead::Got ReadAhead::NextPiece(char*& begin, char*& end) {
  DropAtInterrupt();
  if (next_ == end_) {
    const Got got = Fill();
    if (got != Got::kBytes) return got;
  }
  begin = buffer_ + next_;
  end = buffer_ + end_;
  next_ = end_;
  return Got::kBytes;
}

// The terminal is read only once the wait has found something there: a
// signal ends the wait whenever it comes, where a read could miss one that
// came just before it began.
ReadAhead::Got ReadAhead::Fill() {
  for (;;) {
    const Woken woken = WaitForInput(descriptor_);
    if (woken == Woken::kFailed) return Got::kFailed;
    if (woken == Woken::kSignal) return Got::kSignal;
    char* const read_into = buffer_ + PasteMarkers::kLength;
    const ssize_t got =
        read(descriptor_, read_into, sizeof buffer_ - PasteMarkers::kLength);
    if (got == 0) return Got::kEnd;
    if (got < 0) return errno == EINTR ? Got::kSignal : Got::kFailed;
    std::size_t kept = 0;
    for (ssize_t i = 0; i < got; ++i) {
      kept += paste_markers_.Take(read_into[i], buffer_ + kept);
    }
    if (kept == 0) continue;
    next_ = 0;
    end_ = kept;
    return Got::kBytes;
  }
}

// The terminal flushed its own queue when the Ctrl-C came (unless noflsh),
// so the bytes already read here were typed before it too; they go with the
// question it abandons. A terminal that cannot be asked is taken to flush.
void ReadAhead::DropAtInterrupt() {
  const std::sig_atomic_t count = InterruptCount();
  if (count == interrupts_seen_) return;
  interrupts_seen_ = count;
  termios settings{};
  if (tcgetattr(descriptor_, &settings) == 0 &&
      (settings.c_lflag & NOFLSH) != 0) {
    return;
  }
  next_ = end_ = 0;
  paste_markers_.Reset();
}
