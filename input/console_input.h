// Console input conventions: one reader over one input source, shared by the
// character read, the line read and the number read, so each read continues
// exactly where the previous one stopped. The Ask operations write their
// prompt to the console's output stream first.
//
// Every read gives its value or nothing. Nothing means the input stopped;
// Stop() says why. A stop is sticky, so no caller can loop on it: until the
// menu loop calls Resume() after a cancel or an interrupt, every later read
// gives nothing too.
// Dialogues only check whether the answer came and return when it did not.
#ifndef INPUT_CONSOLE_INPUT_H_
#define INPUT_CONSOLE_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "platform/input_source.h"
#include "records/values.h"

/// One character typed: a byte, or a lead byte with its trail byte.
struct Character {
  char bytes[2];
  std::size_t size;

  /// The first byte, which a menu choice is known by.
  char first() const { return bytes[0]; }
  /// True for an ASCII byte or a lead byte with its trail byte; false for a
  /// byte of 0x80 to 0xFF alone.
  bool Whole() const {
    return size == 2 || static_cast<unsigned char>(bytes[0]) < 0x80;
  }
};

/// Reads the console's answers byte by byte from one input source. A CR
/// right before a line break is part of the line break.
class ConsoleInput {
 public:
  /// Reads from `source`; writes prompts to `out` and flushes it before any
  /// read that may wait.
  ConsoleInput(InputSource& source, std::ostream& out);

  /// The next byte, whatever it is.
  std::optional<char> ReadChar();

  /// The next character, read as a menu's choice: its first byte and, when
  /// that is a lead byte and a trail byte follows, the trail byte too.
  std::optional<Character> ReadCharacter();

  /// Drops the rest of the current line, unless the last byte consumed was a
  /// line break or nothing has been consumed yet. False once input stopped.
  [[nodiscard]] bool DiscardPendingInput();

  /// One line read with a buffer of `size` bytes: the longest front of whole
  /// code page 949 characters that fits in size-1 bytes; the rest of the line
  /// and its line break are dropped. The line answers `question`.
  std::optional<String> ReadLine(std::size_t size, Question question);

  /// ReadLine() into `line`, `size` bytes that the caller set aside, so that
  /// the read needs no fresh memory: the length kept, NUL-terminated there,
  /// or nothing when no line came.
  std::optional<std::size_t> ReadLineInto(char* line, std::size_t size,
                                          Question question);

  /// True when the last line read kept less than the whole line.
  bool LineWasCut() const { return line_was_cut_; }

  /// True when a character of the last line read was typed in a form CP949
  /// lacks, or was a NUL byte, and came in as "?".
  bool LineHadReplacement() const { return line_had_replacement_; }

  /// Writes `prompt`, drops the pending rest of the line, reads one byte: a
  /// choice.
  std::optional<char> AskChoice(std::string_view prompt);

  /// Writes `prompt` and reads an optionally signed decimal number, skipping
  /// white space first; it stops before the first byte that cannot continue
  /// it. No digit, a value outside 32 bits, or digits followed directly by
  /// ",", ".", "+", "-" or an ASCII letter is a bad number: its line is
  /// dropped, that is told, and the prompt is asked again.
  std::optional<std::int32_t> AskNumber(std::string_view prompt);

  /// Writes `prompt` and reads year, month and day; after a bad number the
  /// whole question is asked again.
  std::optional<Date> AskDate(std::string_view prompt);

  /// True once a read gave nothing, until Resume() after a cancel or an
  /// interrupt.
  bool Stopped() const { return stop_.stopped(); }
  /// True when reading stopped for a cancel or an interrupt, which Resume()
  /// can undo.
  bool Resumable() const { return stop_.Liftable(); }
  /// Why the last read gave nothing.
  InputStop Stop() const { return stop_.why(); }
  /// The system's error number behind an error stop.
  int ErrorNumber() const { return source_.ErrorNumber(); }
  /// After a cancel or an interrupt, lets reading go on from the next typed
  /// byte.
  void Resume();
  /// True when a person types the answers as they are asked.
  bool Interactive() const { return source_.Interactive(); }
  /// Forgets an interrupt that came while nothing was being read.
  void ForgetInterrupt() { source_.ForgetInterrupt(); }
  /// How many questions (a line, a number, a date, a choice asked) have
  /// gone without their answer because input stopped.
  std::size_t UnansweredQuestions() const { return unanswered_; }

 private:
  enum class Number { kRead, kBad, kStopped };

  Number ReadNumber(std::int32_t& value);
  // Asks until `count` numbers are read in a row; false once input stopped.
  bool AskNumbers(std::string_view prompt, std::int32_t* values,
                  std::size_t count);
  bool SkipRestOfLine();
  bool CutShort() const;
  int SourceByte();
  // The next byte, EOF once input stopped; a CR before a line break is
  // passed over. A buffered byte other than a CR, the usual case, is
  // looked at in place.
  int Peek() {
    if (!stop_.stopped() && !held_cr_ && source_.Buffered() > 0 &&
        *source_.BufferedBytes() != '\r') {
      return static_cast<unsigned char>(*source_.BufferedBytes());
    }
    return PeekAtSource();
  }
  int PeekAtSource();
  void Consume();
  // Consumes `byte`, which Peek() gave, and the bytes after it for as long
  // as `in_run` holds, handing each to `take`; gives what Peek() gives
  // after them.
  template <typename InRun, typename Take>
  int ConsumeWhile(int byte, InRun in_run, Take take);
  // Counts a question that got no answer; gives what the read returns then.
  std::nullopt_t NoAnswer();

  InputSource& source_;
  std::ostream& out_;
  int last_consumed_ = '\n';
  bool held_cr_ = false;  // a CR taken from the source that is not a line end
  bool line_was_cut_ = false;
  bool line_had_replacement_ = false;
  std::size_t unanswered_ = 0;
  StickyStop stop_;
};

#endif  // INPUT_CONSOLE_INPUT_H_
