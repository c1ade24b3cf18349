// Where the console's answers come from. Every source of console input is a
// stream buffer that, once it gives end of file, can say why: the input is
// over for good, the user cancelled what was being asked (at a terminal), or
// reading failed. The reader of answers passes "nothing came" up to the
// dialogues and leaves the reason to the menu loop.
#ifndef TERMINAL_INPUT_SOURCE_H_
#define TERMINAL_INPUT_SOURCE_H_

#include <streambuf>

/// Why console input gave nothing.
enum class InputStop {
  kEnd,        ///< No more input will come.
  kCancelled,  ///< The user abandoned the question; reading may go on.
  kError,      ///< Reading failed; no more input will come.
};

/// A stream buffer of console input that knows why it gave end of file.
class InputSource : public std::streambuf {
 public:
  /// Why the last read gave end of file.
  virtual InputStop WhyStopped() const { return InputStop::kEnd; }
  /// The system's error number behind a kError stop, else 0.
  virtual int ErrorNumber() const { return 0; }
  /// Lets reading go on after a cancel.
  virtual void Resume() {}
};

/// Console input read from any stream buffer, whose end of file is final.
class StreamInput : public InputSource {
 public:
  explicit StreamInput(std::streambuf& source) : source_(source) {}

 protected:
  int underflow() override;

 private:
  std::streambuf& source_;
  char chunk_[4096];
};

#endif  // TERMINAL_INPUT_SOURCE_H_
