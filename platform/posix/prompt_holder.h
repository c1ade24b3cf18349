// Output to a terminal whose line editor draws each prompt itself, so that
// it can redraw the prompt and the answer together: what is written goes on
// up to its last line break, and the unfinished line after it is held until
// the editor takes it as the prompt of the next answer.
#ifndef PLATFORM_POSIX_PROMPT_HOLDER_H_
#define PLATFORM_POSIX_PROMPT_HOLDER_H_

#include <streambuf>
#include <string>

/// Passes output on to `sink` up to the last line break written.
class PromptHoldingBuf : public std::streambuf {
 public:
  explicit PromptHoldingBuf(std::streambuf& sink) : sink_(sink) {}
  PromptHoldingBuf(const PromptHoldingBuf&) = delete;
  PromptHoldingBuf& operator=(const PromptHoldingBuf&) = delete;
  /// Writes out what is still held.
  ~PromptHoldingBuf() override;

  /// The text written since the last line break, which is no longer held.
  std::string TakePrompt();
  /// Writes out what is held, for when no answer will be read after it.
  void Release();

 protected:
  int overflow(int byte) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  std::streambuf& sink_;
  std::string held_;
};

#endif  // PLATFORM_POSIX_PROMPT_HOLDER_H_
