// The console the program talks to: standard input and output, with UTF-8
// conversion installed on a descriptor that is a terminal whose locale is
// UTF-8. Pipes, files and every other locale get the CP949 bytes unchanged.
#ifndef CONSOLE_TERMINAL_CONSOLE_H_
#define CONSOLE_TERMINAL_CONSOLE_H_

#include <memory>
#include <streambuf>

#include "console/utf8_conversion.h"

/// True when a locale's codeset names UTF-8 ("UTF-8", "utf8", any case).
bool NamesUtf8(const char* text);

/// Whether the user's locale is UTF-8: the codeset of the locale the
/// environment selects or, when that locale is not installed, the first
/// non-empty of LC_ALL, LC_CTYPE and LANG. Leaves the program's own locale
/// as it was.
bool UserLocaleIsUtf8();

/// Standard input and output as the dialogues see them: CP949 either way.
class TerminalConsole {
 public:
  /// Wraps `in` and `out` (descriptors 0 and 1), converting each one that
  /// is a terminal when `utf8_locale` holds.
  TerminalConsole(std::streambuf& in, std::streambuf& out, bool utf8_locale);

  std::streambuf& input() { return *input_; }
  std::streambuf& output() { return *output_; }
  bool ConvertsInput() const { return in_converter_ != nullptr; }
  bool ConvertsOutput() const { return out_converter_ != nullptr; }

 private:
  std::unique_ptr<Utf8ToCp949Buf> in_converter_;
  std::unique_ptr<Cp949ToUtf8Buf> out_converter_;
  std::streambuf* input_;
  std::streambuf* output_;
};

#endif  // CONSOLE_TERMINAL_CONSOLE_H_
