#include "console/console_input.h"

#include <charconv>
#include <ostream>

namespace {

constexpr int kLineBreak = '\n';
constexpr char kBadNumberMessage[] = "숫자를 잘못 입력하셨습니다. 다시 입력하세요. \n";

bool IsSpace(int byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' ||
         byte == '\f' || byte == '\r';
}

bool IsDigit(int byte) { return byte >= '0' && byte <= '9'; }

// A lead byte starts a two-byte character when another byte of the same line
// follows it.
bool IsLeadByte(int byte) { return byte >= 0x81 && byte <= 0xFE; }

// Enough for a sign and every significant digit of a 32-bit value plus one,
// so anything longer is known to be out of range without storing it.
constexpr std::size_t kNumberDigitsKept = 12;

}  // namespace

ConsoleInput::ConsoleInput(std::streambuf& source, std::ostream& out)
    : source_(source), out_(out) {}

int ConsoleInput::Peek() {
  if (at_end_) return EOF;
  // Whatever was written must be on the screen before the program may wait.
  if (source_.in_avail() <= 0) out_.flush();
  // A char stream buffer gives each byte as 0-255, never as EOF.
  const int byte = source_.sgetc();
  if (byte == std::streambuf::traits_type::eof()) {
    at_end_ = true;
    return EOF;
  }
  return byte;
}

// Only called once Peek() has seen a byte.
void ConsoleInput::Consume() { last_consumed_ = source_.sbumpc(); }

int ConsoleInput::ReadChar() {
  const int byte = Peek();
  if (byte != EOF) Consume();
  return byte;
}

bool ConsoleInput::DiscardPendingInput() {
  if (last_consumed_ != kLineBreak) SkipRestOfLine();
  return !at_end_;
}

void ConsoleInput::SkipRestOfLine() {
  for (int byte = ReadChar(); byte != EOF && byte != kLineBreak;
       byte = ReadChar()) {
  }
}

bool ConsoleInput::ReadLine(char* buffer, std::size_t size) {
  const std::size_t limit = size - 1;
  std::size_t stored = 0;
  bool full = false;
  int lead = EOF;  // a lead byte whose partner has not been seen yet
  auto store = [&](const unsigned char* bytes, std::size_t count) {
    if (full || stored + count > limit) {
      full = true;
      return;
    }
    for (std::size_t i = 0; i < count; ++i) {
      buffer[stored++] = static_cast<char>(bytes[i]);
    }
  };

  int byte = ReadChar();
  if (byte == EOF) {
    buffer[0] = '\0';
    return false;
  }
  for (; byte != EOF && byte != kLineBreak; byte = ReadChar()) {
    if (lead != EOF) {
      const unsigned char pair[] = {static_cast<unsigned char>(lead),
                                    static_cast<unsigned char>(byte)};
      store(pair, 2);
      lead = EOF;
    } else if (IsLeadByte(byte)) {
      lead = byte;
    } else {
      const unsigned char single = static_cast<unsigned char>(byte);
      store(&single, 1);
    }
  }
  if (lead != EOF) {
    const unsigned char single = static_cast<unsigned char>(lead);
    store(&single, 1);
  }
  buffer[stored] = '\0';
  return true;
}

NumberRead ConsoleInput::ReadNumber(std::int32_t& value) {
  int byte = Peek();
  while (byte != EOF && IsSpace(byte)) {
    Consume();
    byte = Peek();
  }
  if (byte == EOF) return NumberRead::kEndOfInput;

  char text[kNumberDigitsKept + 1];
  std::size_t length = 0;
  if (byte == '+' || byte == '-') {
    if (byte == '-') text[length++] = '-';
    Consume();
    byte = Peek();
  }
  const std::size_t first_digit = length;
  bool any_digit = false;
  for (; byte != EOF && IsDigit(byte); Consume(), byte = Peek()) {
    any_digit = true;
    // Leading zeros carry no value and would only use up the kept digits.
    if (byte == '0' && length == first_digit) continue;
    if (length < kNumberDigitsKept) text[length++] = static_cast<char>(byte);
  }
  if (!any_digit) return NumberRead::kBadNumber;
  if (length == first_digit) text[length++] = '0';

  std::int32_t parsed = 0;
  const auto result = std::from_chars(text, text + length, parsed);
  if (result.ec != std::errc() || result.ptr != text + length) {
    return NumberRead::kBadNumber;
  }
  value = parsed;
  return NumberRead::kNumber;
}

std::optional<int> ConsoleInput::AskChoice(const char* prompt) {
  out_ << prompt;
  DiscardPendingInput();
  const int choice = ReadChar();
  if (choice == EOF) return std::nullopt;
  return choice;
}

std::optional<std::int32_t> ConsoleInput::AskNumber(const char* prompt) {
  std::int32_t value = 0;
  if (!AskNumbers(prompt, &value, 1)) return std::nullopt;
  return value;
}

std::optional<Date> ConsoleInput::AskDate(const char* prompt) {
  std::int32_t fields[3] = {0, 0, 0};
  if (!AskNumbers(prompt, fields, 3)) return std::nullopt;
  return Date(fields[0], fields[1], fields[2]);
}

bool ConsoleInput::AskNumbers(const char* prompt, std::int32_t* values,
                              std::size_t count) {
  for (;;) {
    out_ << prompt;
    NumberRead read = NumberRead::kNumber;
    for (std::size_t i = 0; i < count && read == NumberRead::kNumber; ++i) {
      read = ReadNumber(values[i]);
    }
    if (read == NumberRead::kNumber) return true;
    if (read == NumberRead::kEndOfInput) return false;
    SkipRestOfLine();
    out_ << kBadNumberMessage;
  }
}
