#include "input/console_input.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

#include "records/put_text.h"
#include "text/cp949.h"

namespace {

constexpr int kLineBreak = '\n';
constexpr char kBadNumberMessage[] =
    "숫자를 잘못 입력하셨습니다. 다시 입력하세요. \n";

bool IsSpace(int byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' ||
         byte == '\f' || byte == '\r';
}

bool IsDigit(int byte) { return byte >= '0' && byte <= '9'; }

// A byte that would make the digits before it part of another spelling of a
// figure: 1,500 or 1.5 or 0x10 or 12abc or 2001-02-03. Taking the digits
// alone would store a different figure than the one typed.
bool ContinuesFigure(int byte) {
  return byte == ',' || byte == '.' || byte == '+' || byte == '-' ||
         (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// Enough for a sign and every significant digit of a 32-bit value plus one,
// so anything longer is known to be out of range without storing it.
constexpr std::size_t kNumberDigitsKept = 12;

// Lines read with a buffer up to this size are gathered on the stack.
constexpr std::size_t kSmallLine = 64;

}  // namespace

ConsoleInput::ConsoleInput(InputSource& source, std::ostream& out)
    : source_(source), out_(out) {}

int ConsoleInput::SourceByte() {
  // Whatever was written must be on the screen before the program may wait.
  if (source_.in_avail() <= 0) out_.flush();
  // A char stream buffer gives each byte as 0-255, never as EOF.
  return source_.sgetc();
}

int ConsoleInput::PeekAtSource() {
  if (stop_.stopped()) return EOF;
  if (held_cr_) return '\r';
  int byte = SourceByte();
  if (byte == '\r') {
    // Only the byte after it tells whether a CR ends the line (CR LF, as a
    // script written on Windows has it) or is data.
    source_.sbumpc();
    byte = SourceByte();
    if (byte != kLineBreak) {
      held_cr_ = true;
      return '\r';
    }
  }
  if (byte == std::streambuf::traits_type::eof()) {
    stop_.Record(source_.WhyStopped(), source_.ErrorNumber());
    return EOF;
  }
  return byte;
}

// Only called once Peek() has seen a byte.
void ConsoleInput::Consume() {
  if (held_cr_) {
    held_cr_ = false;
    last_consumed_ = '\r';
    return;
  }
  last_consumed_ = source_.sbumpc();
}

// What is buffered goes a run at a time rather than a Peek() and a
// Consume() for each byte.
template <typename InRun, typename Take>
int ConsoleInput::ConsumeWhile(int byte, InRun in_run, Take take) {
  while (byte != EOF && in_run(byte)) {
    const std::streamsize buffered = source_.Buffered();
    if (held_cr_ || buffered <= 0) {
      take(byte);
      Consume();
      byte = Peek();
      continue;
    }
    // `byte` is the first buffered byte and no CR, since Peek() looked past
    // that already; a CR further on is left to Peek() again, which tells
    // whether the line break follows it.
    const char* const bytes = source_.BufferedBytes();
    std::streamsize run = 0;
    for (; run < buffered; ++run) {
      const int next = static_cast<unsigned char>(bytes[run]);
      if (next == '\r' || !in_run(next)) break;
      take(next);
    }
    last_consumed_ = static_cast<unsigned char>(bytes[run - 1]);
    source_.TakeBuffered(run);
    byte = Peek();
  }
  return byte;
}

std::nullopt_t ConsoleInput::NoAnswer() {
  ++unanswered_;
  return std::nullopt;
}

void ConsoleInput::Resume() {
  if (stop_.Lift()) {
    source_.Resume();
    held_cr_ = false;
    // Whatever was typed before the cancel is gone with it.
    last_consumed_ = kLineBreak;
  }
}

// Input that ends for good may end in the middle of a last answer, which is
// still taken; a cancel, an interrupt or an error drops whatever it cut
// short.
bool ConsoleInput::CutShort() const {
  return stop_.stopped() && stop_.why() != InputStop::kEnd;
}

std::optional<char> ConsoleInput::ReadChar() {
  const int byte = Peek();
  if (byte == EOF) return std::nullopt;
  Consume();
  return static_cast<char>(byte);
}

bool ConsoleInput::DiscardPendingInput() {
  if (last_consumed_ != kLineBreak) return SkipRestOfLine();
  return !stop_.stopped();
}

bool ConsoleInput::SkipRestOfLine() {
  const int end = ConsumeWhile(
      Peek(), [](int byte) { return byte != kLineBreak; }, [](int) {});
  if (end == EOF) return false;
  Consume();
  return true;
}

std::optional<Character> ConsoleInput::ReadCharacter() {
  source_.Expect(Question::kChoice);
  const std::optional<char> first = ReadChar();
  if (!first) return std::nullopt;
  Character character{{*first, '\0'}, 1};
  if (cp949::IsLeadByte(static_cast<unsigned char>(*first))) {
    const int next = Peek();
    if (next != EOF && cp949::IsTrailByte(static_cast<unsigned char>(next))) {
      Consume();
      character.bytes[1] = static_cast<char>(next);
      character.size = 2;
    }
  }
  return character;
}

std::optional<String> ConsoleInput::ReadLine(std::size_t size,
                                             Question question) {
  char small[kSmallLine];
  std::unique_ptr<char[]> large;
  char* line = small;
  if (size > sizeof small) {
    large = std::make_unique<char[]>(size);
    line = large.get();
  }
  const std::optional<std::size_t> length = ReadLineInto(line, size, question);
  if (!length) return std::nullopt;
  return String(line, *length);
}

std::optional<std::size_t> ConsoleInput::ReadLineInto(char* line,
                                                      std::size_t size,
                                                      Question question) {
  source_.Expect(question);
  const std::size_t limit = size - 1;
  // The fields of a record and the file name are cut, or refused, past
  // their size; a yes or a no is only compared.
  const bool field =
      question == Question::kName || question == Question::kResidentNumber ||
      question == Question::kAddress || question == Question::kFileName;
  source_.LimitLine(field ? limit : 0);
  const std::uint64_t replacements_before = source_.ReplacementsRead();
  if (Peek() == EOF) return NoAnswer();
  // One byte past the limit is enough to tell whether the last character
  // fits; the rest of a long line is dropped as it comes.
  char* const kept = line;
  std::size_t length = 0;
  const auto keep = [&](const char* bytes, std::size_t count) {
    if (length <= limit) {
      std::memcpy(kept + length, bytes, std::min(count, limit + 1 - length));
    }
    length += count;
  };
  for (int byte = Peek(); byte != EOF && byte != kLineBreak; byte = Peek()) {
    const std::streamsize buffered = source_.Buffered();
    if (held_cr_ || buffered <= 0) {
      const char one = static_cast<char>(byte);
      keep(&one, 1);
      Consume();
      continue;
    }
    // The line's bytes up to its break, or to the end of what is buffered,
    // in one piece. A CR last in the piece is left to Peek(), which tells
    // whether the line break follows it; the first byte is no CR, since
    // Peek() looked past that already.
    const char* const bytes = source_.BufferedBytes();
    const auto* const line_break = static_cast<const char*>(
        std::memchr(bytes, kLineBreak, static_cast<std::size_t>(buffered)));
    std::size_t piece = line_break != nullptr
                            ? static_cast<std::size_t>(line_break - bytes)
                            : static_cast<std::size_t>(buffered);
    if (bytes[piece - 1] == '\r') --piece;
    keep(bytes, piece);
    last_consumed_ = static_cast<unsigned char>(bytes[piece - 1]);
    source_.TakeBuffered(static_cast<std::streamsize>(piece));
  }
  if (Peek() == kLineBreak) Consume();
  if (CutShort()) return NoAnswer();
  const std::size_t fitting = cp949::FittingPrefix(
      std::string_view(kept, std::min(length, limit + 1)), limit);
  line_was_cut_ = fitting < length;
  // A NUL byte would end the stored text there and silently drop the rest;
  // it is kept as "?", as a character that cannot be kept is.
  bool had_nul = false;
  const auto nul_from = [end = kept + fitting](char* from) {
    return static_cast<char*>(
        std::memchr(from, '\0', static_cast<std::size_t>(end - from)));
  };
  for (char* nul = nul_from(kept); nul != nullptr; nul = nul_from(nul + 1)) {
    *nul = '?';
    had_nul = true;
  }
  line_had_replacement_ =
      had_nul || source_.ReplacementsRead() != replacements_before;
  line[fitting] = '\0';
  return fitting;
}

ConsoleInput::Number ConsoleInput::ReadNumber(std::int32_t& value) {
  int byte = ConsumeWhile(Peek(), IsSpace, [](int) {});
  if (byte == EOF) return Number::kStopped;

  char text[kNumberDigitsKept + 1];
  std::size_t length = 0;
  if (byte == '+' || byte == '-') {
    if (byte == '-') text[length++] = '-';
    Consume();
    byte = Peek();
  }
  const std::size_t first_digit = length;
  bool any_digit = false;
  byte = ConsumeWhile(byte, IsDigit, [&](int digit) {
    any_digit = true;
    // Leading zeros carry no value and would only use up the kept digits.
    if (digit == '0' && length == first_digit) return;
    if (length < kNumberDigitsKept) text[length++] = static_cast<char>(digit);
  });
  if (CutShort()) return Number::kStopped;
  if (!any_digit || (byte != EOF && ContinuesFigure(byte))) {
    return Number::kBad;
  }
  if (length == first_digit) text[length++] = '0';

  std::int32_t parsed = 0;
  const auto result = std::from_chars(text, text + length, parsed);
  if (result.ec != std::errc() || result.ptr != text + length) {
    return Number::kBad;
  }
  value = parsed;
  return Number::kRead;
}

std::optional<char> ConsoleInput::AskChoice(std::string_view prompt) {
  PutText(out_, prompt);
  source_.Expect(Question::kChoice);
  if (!DiscardPendingInput()) return NoAnswer();
  const std::optional<char> choice = ReadChar();
  if (!choice) return NoAnswer();
  return choice;
}

std::optional<std::int32_t> ConsoleInput::AskNumber(std::string_view prompt) {
  std::int32_t value = 0;
  if (!AskNumbers(prompt, &value, 1)) return std::nullopt;
  return value;
}

std::optional<Date> ConsoleInput::AskDate(std::string_view prompt) {
  std::int32_t fields[3] = {0, 0, 0};
  if (!AskNumbers(prompt, fields, 3)) return std::nullopt;
  return Date(fields[0], fields[1], fields[2]);
}

bool ConsoleInput::AskNumbers(std::string_view prompt, std::int32_t* values,
                              std::size_t count) {
  source_.Expect(Question::kFigure);
  for (;;) {
    PutText(out_, prompt);
    Number read = Number::kRead;
    for (std::size_t i = 0; i < count && read == Number::kRead; ++i) {
      read = ReadNumber(values[i]);
    }
    if (read == Number::kRead) return true;
    if (read == Number::kStopped) {
      NoAnswer();
      return false;
    }
    // Told even when the bad number's line was the last of the input, so
    // the output always shows why the answer was refused.
    SkipRestOfLine();
    PutText(out_, kBadNumberMessage);
  }
}
