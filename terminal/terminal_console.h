// Presentation at a Linux console: UTF-8 conversion installed on a stream
// that is a terminal whose locale is UTF-8. Pipes, files and every other
// locale get the CP949 bytes unchanged. Whether each stream is a terminal,
// and the locale, are facts found once at start and passed in, so the
// decision can be tested without a terminal.
#ifndef TERMINAL_TERMINAL_CONSOLE_H_
#define TERMINAL_TERMINAL_CONSOLE_H_

#include <memory>
#include <streambuf>

#include "terminal/input_source.h"
#include "terminal/utf8_conversion.h"

/// True when a locale's codeset names UTF-8 ("UTF-8", "utf8", any case).
bool NamesUtf8(const char* text);

/// Whether the user's locale is UTF-8: the codeset of the locale the
/// environment selects or, when that locale is not installed, the first
/// non-empty of LC_ALL, LC_CTYPE and LANG. Leaves the program's own locale
/// as it was.
bool UserLocaleIsUtf8();

/// What the presentation depends on.
struct ConsoleFacts {
  bool input_is_terminal;
  bool output_is_terminal;
  bool utf8_locale;
};

/// The facts of this process's standard input and output.
ConsoleFacts ProbeStandardStreams();

/// Standard input and output as the dialogues see them: CP949 either way.
class TerminalConsole {
 public:
  /// Wraps `in` and `out`, converting each one that is a terminal when the
  /// locale is UTF-8.
  TerminalConsole(InputSource& in, std::streambuf& out,
                  const ConsoleFacts& facts);

  InputSource& input() { return *input_; }
  std::streambuf& output() { return *output_; }
  bool ConvertsInput() const { return in_converter_ != nullptr; }
  bool ConvertsOutput() const { return out_converter_ != nullptr; }

 private:
  std::unique_ptr<Utf8ToCp949Buf> in_converter_;
  std::unique_ptr<Cp949ToUtf8Buf> out_converter_;
  InputSource* input_;
  std::streambuf* output_;
};

#endif  // TERMINAL_TERMINAL_CONSOLE_H_
