// Presentation at a Windows console: the console is read and written in
// UTF-16, whatever its code pages, and the dialogues still read and write
// CP949. The console's code pages are never changed, so nothing of this
// program stays behind in the user's window. Typing follows the console's
// own line editing. As at a Linux terminal, Ctrl-C abandons the question and
// Ctrl-Z at the start of a line (the console's Ctrl-D) ends the input, and
// either way reading may go on. Windows tells Ctrl-C by ending the read with
// nothing read and ERROR_OPERATION_ABORTED; a read that gives nothing
// without it ends the input as an error.
#ifndef PLATFORM_WINDOWS_WIDE_CONSOLE_H_
#define PLATFORM_WINDOWS_WIDE_CONSOLE_H_

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>
#include <string_view>

#include "platform/input_source.h"

/// A console window as the Windows API offers it, read piece by piece. What
/// one read of the console means is decided here, from what the system call
/// gave back, so that every outcome can be tested with a console of one's
/// own; only the call itself and the Ctrl-C handler's news are the system's.
class WideConsole {
 public:
  /// What a read gave.
  enum class Read { kText, kInterrupted, kError };
  /// What one ReadConsoleW call gave back.
  struct Call {
    bool succeeded;
    std::size_t count;    ///< UTF-16 units put in the buffer
    unsigned long error;  ///< GetLastError() just after the call
  };

  virtual ~WideConsole() = default;
  /// Waits for the next piece of what is typed: at most what one read of
  /// the console gives, never past a line end ("\r\n"). kInterrupted when
  /// the user pressed Ctrl-C instead, or had pressed it since the last read;
  /// kError when the read failed or gave nothing for any other reason.
  Read ReadPiece(std::wstring& piece);
  /// Forgets a Ctrl-C pressed while nothing was being read.
  void ForgetInterrupt() { static_cast<void>(TakeInterrupt(0)); }
  /// Shows `text`; false when the console refused it.
  virtual bool Write(std::wstring_view text) = 0;
  /// The error number (errno's kind) behind the last failure.
  virtual int LastError() const = 0;

 protected:
  /// One ReadConsoleW of at most `size` UTF-16 units into `buffer`.
  virtual Call ReadFromConsole(wchar_t* buffer, std::size_t size) = 0;
  /// True, once for each Ctrl-C the console's handler has seen, after
  /// waiting up to `wait_ms` milliseconds for it.
  virtual bool TakeInterrupt(unsigned long wait_ms) = 0;

 private:
  bool at_line_start_ = true;
};

/// Console input: what is typed, as CP949 bytes, one piece at a time, so a
/// line of any length costs no more memory than a piece.
class WideConsoleInput : public InputSource {
 public:
  explicit WideConsoleInput(WideConsole& console) : console_(console) {}

  InputStop WhyStopped() const override { return stop_.why(); }
  int ErrorNumber() const override { return stop_.error(); }
  void Resume() override;
  bool Interactive() const override { return true; }
  void ForgetInterrupt() override { console_.ForgetInterrupt(); }
  std::uint64_t ReplacementsRead() const override;

 protected:
  int underflow() override;

 private:
  int StopFor(InputStop why);

  WideConsole& console_;
  std::string bytes_;
  ReplacementPlaces replaced_;
  // The first half of a surrogate pair whose second half comes with the
  // next piece.
  std::wstring held_;
  bool at_line_start_ = true;
  StickyStop stop_;
};

/// Console output: CP949 bytes shown as the characters they stand for, a
/// control byte other than the line break as "?". A lead byte whose partner
/// has not come yet waits for it. After the first
/// failed write everything else is dropped; the failure is kept for the
/// exit status.
class WideConsoleOutput : public std::streambuf {
 public:
  explicit WideConsoleOutput(WideConsole& console);
  WideConsoleOutput(const WideConsoleOutput&) = delete;
  WideConsoleOutput& operator=(const WideConsoleOutput&) = delete;
  ~WideConsoleOutput() override;

  /// Shows everything written, a lead byte left alone included.
  void Finish();
  /// The error number of the first failed write, or 0.
  int ErrorNumber() const { return error_; }

 protected:
  int overflow(int byte) override;
  int sync() override;

 private:
  // Shows what is buffered; a lead byte at the end stays unless `final`.
  void Drain(bool final);

  WideConsole& console_;
  int error_ = 0;
  char buffer_[4096];
  std::wstring wide_;
};

#endif  // PLATFORM_WINDOWS_WIDE_CONSOLE_H_
