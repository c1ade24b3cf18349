// Text-file line ends made by the program itself: every LF written becomes
// CR LF on its way to the stream buffer below. The C runtime's text mode
// does the same, but hands its descriptor the result a small piece at a
// time; with the descriptor in binary mode and this in front of it, the
// bytes are the same and go out in the whole buffers of the one below.
#ifndef PLATFORM_WINDOWS_CRLF_OUTPUT_H_
#define PLATFORM_WINDOWS_CRLF_OUTPUT_H_

#include <streambuf>

/// Passes everything written on to `target`, each LF as CR LF.
class CrLfOutput : public std::streambuf {
 public:
  explicit CrLfOutput(std::streambuf& target) : target_(target) {
    setp(buffer_, buffer_ + sizeof buffer_);
  }
  CrLfOutput(const CrLfOutput&) = delete;
  CrLfOutput& operator=(const CrLfOutput&) = delete;
  ~CrLfOutput() override { Translate(); }

 protected:
  int overflow(int byte) override;
  /// Passes on what is held and flushes the target.
  int sync() override;

 private:
  // Hands what is held to the target; false when the target took less.
  bool Translate();

  std::streambuf& target_;
  char buffer_[16 * 1024];
};

#endif  // PLATFORM_WINDOWS_CRLF_OUTPUT_H_
