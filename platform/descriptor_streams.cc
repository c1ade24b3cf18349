#include "platform/descriptor_streams.h"

#include <unistd.h>

#include <cerrno>

#include "platform/wait_check.h"
#include "platform/wait_watch.h"

namespace {

constexpr std::size_t kOutputBufferSize = std::size_t{64} * 1024;

}  // namespace

int FdInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  // Asked again after the end, a terminal would wait for a new line.
  if (ended_) return traits_type::eof();
  for (;;) {
    if (WaitsWatched() && ReadMayWait(descriptor_)) MayWait();
    const ssize_t got = read(descriptor_, buffer_, sizeof buffer_);
    if (got > 0) {
      setg(buffer_, buffer_, buffer_ + got);
      return traits_type::to_int_type(*gptr());
    }
    if (got < 0 && errno == EINTR) continue;
    ended_ = true;
    if (got < 0) {
      stop_ = InputStop::kError;
      error_ = errno;
    }
    return traits_type::eof();
  }
}

// Nothing is known to be waiting beyond what the buffer holds: the reader
// then flushes its prompt before a read that may block.
std::streamsize FdInput::showmanyc() { return ended_ ? -1 : 0; }

// The buffer is left unset, not zeroed: its pages are then touched only as
// far as output fills them, where zeroing would fault in every one of them
// at start for each stream.
FdOutput::FdOutput(int descriptor)
    : descriptor_(descriptor), buffer_(new char[kOutputBufferSize]) {
  setp(buffer_.get(), buffer_.get() + kOutputBufferSize);
}

FdOutput::~FdOutput() { WriteOut(); }

void FdOutput::Reopen(int descriptor) {
  setp(buffer_.get(), buffer_.get() + kOutputBufferSize);
  descriptor_ = descriptor;
  error_ = 0;
}

int FdOutput::overflow(int byte) {
  WriteOut();
  if (!traits_type::eq_int_type(byte, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(byte);
    pbump(1);
  }
  return traits_type::not_eof(byte);
}

// A failed output is never reported to the stream: the program goes on with
// its session, and the failure is told once, at the end.
int FdOutput::sync() {
  WriteOut();
  return 0;
}

void FdOutput::WriteOut() {
  const char* next = pbase();
  while (error_ == 0 && next < pptr()) {
    if (stop_ != nullptr && stop_()) {
      error_ = EINTR;
      break;
    }
    const std::size_t size = static_cast<std::size_t>(pptr() - next);
    if (WaitsWatched() && WriteMayWait(descriptor_, size)) MayWait();
    const ssize_t written = write(descriptor_, next, size);
    if (written > 0) {
      next += written;
    } else if (written == 0) {
      error_ = EIO;  // a write that takes nothing would never finish
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  setp(buffer_.get(), buffer_.get() + kOutputBufferSize);
}
