// The standard streams as file descriptors, read and written with the
// system calls themselves, so every failure is seen and named: the C++ file
// buffers either throw on a read error or forget a write error's cause.
#ifndef PLATFORM_DESCRIPTOR_STREAMS_H_
#define PLATFORM_DESCRIPTOR_STREAMS_H_

#include <memory>
#include <streambuf>

#include "platform/input_source.h"

/// Console input read from a file descriptor. End of file is final; a read
/// error stops the input with the error's number.
class FdInput : public InputSource {
 public:
  explicit FdInput(int descriptor) : descriptor_(descriptor) {}

  InputStop WhyStopped() const override { return stop_; }
  int ErrorNumber() const override { return error_; }

 protected:
  int underflow() override;
  std::streamsize showmanyc() override;

 private:
  int descriptor_;
  bool ended_ = false;
  InputStop stop_ = InputStop::kEnd;
  int error_ = 0;
  char buffer_[64 * 1024];
};

/// Output written to a file descriptor. After the first failed write
/// everything else is dropped, so a reader that has gone costs nothing; the
/// failure's number is kept for the exit status.
class FdOutput : public std::streambuf {
 public:
  explicit FdOutput(int descriptor);
  FdOutput(const FdOutput&) = delete;
  FdOutput& operator=(const FdOutput&) = delete;
  ~FdOutput() override;

  /// The system's error number of the first failed write, or 0.
  int ErrorNumber() const { return error_; }
  /// Drops what is held and writes to `descriptor` from now on, with no
  /// failure remembered: one buffer, set aside once, serves many files.
  void Reopen(int descriptor);
  /// Makes a write that a signal interrupts fail with EINTR, instead of
  /// going on, whenever `stop` says so; null goes on always.
  void StopWhen(bool (*stop)()) { stop_ = stop; }

 protected:
  int overflow(int byte) override;
  int sync() override;

 private:
  void WriteOut();

  int descriptor_;
  int error_ = 0;
  bool (*stop_)() = nullptr;
  // On the heap: when memory runs out, failing to get it is an error the
  // program reports, while a stack that cannot grow would crash it.
  std::unique_ptr<char[]> buffer_;
};

#endif  // PLATFORM_DESCRIPTOR_STREAMS_H_
