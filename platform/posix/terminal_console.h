// Presentation at a Linux console. A terminal speaks UTF-8 unless the user's
// locale names a Korean legacy codeset: the program's CP949 is converted on
// each stream that is such a terminal. At a CP949 terminal nothing is
// converted, but a typed line loses the lone lead byte that the kernel's
// one-byte Backspace can leave at its end. A terminal of either kind is
// shown control bytes as "?". Pipes and files speak UTF-8 only when the
// locale says so, and then bytes that are not UTF-8 end the input;
// otherwise they get the CP949 bytes unchanged. A script on standard input
// may say otherwise, by its byte-order mark or --encoding (script_input.h);
// that changes only how it is read. Standard error follows the
// same rule as standard output. Whether each stream is a terminal, and what
// terminals and scripts speak, are facts found once at start and passed in,
// so the decision can be tested without a terminal.
#ifndef PLATFORM_POSIX_TERMINAL_CONSOLE_H_
#define PLATFORM_POSIX_TERMINAL_CONSOLE_H_

#include <memory>
#include <streambuf>

#include "platform/input_source.h"
#include "platform/script_input.h"

/// What the presentation depends on.
struct ConsoleFacts {
  bool input_is_terminal;
  bool output_is_terminal;
  bool errors_is_terminal;
  bool utf8_terminal;  ///< A terminal here speaks UTF-8, not CP949.
  bool utf8_streams;   ///< A pipe or a file here speaks UTF-8, not CP949.
};

struct UserEncoding;

/// The facts of this process's standard streams, for the user's `encoding`.
ConsoleFacts ProbeStandardStreams(const UserEncoding& encoding);

/// Standard input, output and error as the dialogues see them: CP949 either
/// way.
class TerminalConsole {
 public:
  /// Wraps `in`, `out` and `err` as each one's facts ask.
  TerminalConsole(InputSource& in, std::streambuf& out, std::streambuf& err,
                  const ConsoleFacts& facts);
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;
  ~TerminalConsole();

  InputSource& input() { return *input_; }
  std::streambuf& output() { return *output_.shown; }
  std::streambuf& errors() { return *errors_.shown; }
  bool ConvertsInput() const { return converts_input_; }
  /// The script on standard input, or null when the input is typed.
  ScriptInput* script() const { return script_; }
  bool ConvertsOutput() const { return output_.converter != nullptr; }

  /// One output stream: the sink, converted and shown as its facts ask.
  struct Presented {
    /// `sink` presented as a terminal's when `is_terminal`, else as a
    /// pipe's.
    Presented(std::streambuf& sink, bool is_terminal,
              const ConsoleFacts& facts);
    std::unique_ptr<std::streambuf> converter;
    std::unique_ptr<std::streambuf> controls;
    std::streambuf* shown;  ///< Where to write.
  };

 private:
  std::unique_ptr<InputFilter> in_filter_;
  InputSource* input_;
  Presented output_;
  Presented errors_;
  bool converts_input_ = false;
  ScriptInput* script_ = nullptr;
};

#endif  // PLATFORM_POSIX_TERMINAL_CONSOLE_H_
