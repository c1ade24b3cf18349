// Console input conventions: one reader over one stream buffer, shared by the
// character read, the line read and the number read, so each read continues
// exactly where the previous one stopped. The Ask operations write their
// prompt to the console's output stream first. End of input is sticky: once
// met, every later read meets it too, so no caller can loop on it; the Ask
// operations give no value then.
#ifndef CONSOLE_CONSOLE_INPUT_H_
#define CONSOLE_CONSOLE_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <streambuf>

#include "records/values.h"

/// What a number read found.
enum class NumberRead { kNumber, kBadNumber, kEndOfInput };

/// Reads the console's answers byte by byte from one stream buffer.
class ConsoleInput {
 public:
  /// Reads from `source`; writes prompts to `out` and flushes it before any
  /// read that may wait.
  ConsoleInput(std::streambuf& source, std::ostream& out);

  /// The next byte (0-255), whatever it is, or EOF at end of input.
  int ReadChar();

  /// Drops the rest of the current line, unless the last byte consumed was a
  /// line break or nothing has been consumed yet. False at end of input.
  bool DiscardPendingInput();

  /// Consumes through the next line break (or to end of input).
  void SkipRestOfLine();

  /// Reads one line into `buffer` of `size` bytes: the longest prefix of whole
  /// code page 949 characters that fits in size-1 bytes, then a NUL; the rest
  /// of the line and its line break are dropped. False at end of input.
  bool ReadLine(char* buffer, std::size_t size);

  /// Skips white space, then reads an optionally signed decimal number and
  /// stops before the first byte that cannot continue it. A read with no digit
  /// or a value outside 32 bits is a bad number, and stops where it failed.
  NumberRead ReadNumber(std::int32_t& value);

  /// Writes `prompt`, drops the pending rest of the line, reads one byte.
  std::optional<int> AskChoice(const char* prompt);

  /// Writes `prompt` and reads a number; a bad number drops its line, is
  /// reported, and the prompt is asked again.
  std::optional<std::int32_t> AskNumber(const char* prompt);

  /// Writes `prompt` and reads year, month and day; after a bad number the
  /// whole question is asked again.
  std::optional<Date> AskDate(const char* prompt);

 private:
  // Asks until `count` numbers are read in a row; false at end of input.
  bool AskNumbers(const char* prompt, std::int32_t* values, std::size_t count);
  int Peek();
  void Consume();

  std::streambuf& source_;
  std::ostream& out_;
  int last_consumed_ = '\n';
  bool at_end_ = false;
};

#endif  // CONSOLE_CONSOLE_INPUT_H_
