// Presentation at a Linux console. A terminal speaks UTF-8 unless the user's
// locale names a Korean legacy codeset: the program's CP949 is converted on
// each stream that is such a terminal. At a CP949 terminal nothing is
// converted, but a typed line loses the lone lead byte that the kernel's
// one-byte Backspace can leave at its end. A terminal of either kind is
// shown control bytes as "?". Pipes and files get the CP949 bytes
// unchanged. Whether each stream is a terminal, and what a terminal
// speaks, are facts found once at start and passed in, so the decision can
// be tested without a terminal.
#ifndef PLATFORM_POSIX_TERMINAL_CONSOLE_H_
#define PLATFORM_POSIX_TERMINAL_CONSOLE_H_

#include <memory>
#include <streambuf>

#include "platform/input_source.h"

/// What the presentation depends on.
struct ConsoleFacts {
  bool input_is_terminal;
  bool output_is_terminal;
  bool utf8_terminal;  ///< A terminal here speaks UTF-8, not CP949.
};

/// The facts of this process's standard input and output.
ConsoleFacts ProbeStandardStreams();

/// Standard input and output as the dialogues see them: CP949 either way.
class TerminalConsole {
 public:
  /// Wraps `in` and `out` as each one's facts ask.
  TerminalConsole(InputSource& in, std::streambuf& out,
                  const ConsoleFacts& facts);
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;
  ~TerminalConsole();

  InputSource& input() { return *input_; }
  std::streambuf& output() { return *output_; }
  bool ConvertsInput() const { return converts_input_; }
  bool ConvertsOutput() const { return out_converter_ != nullptr; }

 private:
  std::unique_ptr<InputFilter> in_filter_;
  std::unique_ptr<std::streambuf> out_converter_;
  std::unique_ptr<std::streambuf> out_shown_;
  InputSource* input_;
  std::streambuf* output_;
  bool converts_input_ = false;
};

#endif  // PLATFORM_POSIX_TERMINAL_CONSOLE_H_
