#include "platform/utf8_streams.h"

#include <cerrno>
#include <cstring>

namespace {

using Traits = std::streambuf::traits_type;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Where the line that holds byte `at` of `text` starts.
std::size_t LineStart(const std::string& text, std::size_t at) {
  if (at == 0) return 0;
  const std::size_t line_break = text.rfind('\n', at - 1);
  return line_break == std::string::npos ? 0 : line_break + 1;
}

}  // namespace

namespace utf8 {

std::size_t ValidPrefix(std::string_view bytes, bool& invalid) {
  invalid = false;
  std::size_t at = 0;
  const auto* const in = reinterpret_cast<const unsigned char*>(bytes.data());
  while (at < bytes.size()) {
    // Runs of ASCII, most of a script, are passed over eight bytes at a time.
    if (bytes.size() - at >= 8) {
      const std::size_t ascii = text_conversion::AsciiFront(in + at);
      at += ascii;
      if (ascii != 0) continue;
    }
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      ++at;
      continue;
    }
    // The second byte's range is narrower after some lead bytes: that is
    // what rules out overlong forms, surrogates and values past U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      invalid = true;
      return at;
    }
    for (std::size_t i = 1; i < length; ++i) {
      if (at + i == bytes.size()) return at;
      const auto next = static_cast<unsigned char>(bytes[at + i]);
      if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
        invalid = true;
        return at;
      }
    }
    at += length;
  }
  return at;
}

std::string ToCp949(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    bool invalid = false;
    const std::size_t valid = ValidPrefix(text, invalid);
    text_conversion::AppendCp949(text.substr(0, valid), out);
    text.remove_prefix(valid);
    if (text.empty()) break;
    out += '?';
    // A character cut short by the end is one; a bad byte goes alone.
    text.remove_prefix(invalid ? 1 : text.size());
  }
  return out;
}

}  // namespace utf8

InputStop Utf8ScriptInput::WhyStopped() const {
  return not_utf8_ ? InputStop::kError : InputFilter::WhyStopped();
}

int Utf8ScriptInput::ErrorNumber() const {
  return not_utf8_ ? EILSEQ : InputFilter::ErrorNumber();
}

// Whole lines are passed on as they come, and the unfinished last one is
// held until its line break, so that bad bytes found in it stop the input
// before any of it is read. A line longer than a piece is passed on as far
// as it is valid, since holding it all would cost memory without bound.
std::uint64_t Utf8ScriptInput::ReplacementsRead() const {
  return replaced_.Read(static_cast<std::size_t>(gptr() - eback()));
}

int Utf8ScriptInput::underflow() {
  if (gptr() < egptr()) return Traits::to_int_type(*gptr());
  replaced_.NewBytes(static_cast<std::size_t>(gptr() - eback()));
  converted_.clear();
  while (converted_.empty()) {
    if (not_utf8_) return Traits::eof();
    char piece[kPieceSize];
    const std::streamsize got = ReadPiece(source(), piece, kPieceSize);
    const bool ended = got <= 0;
    if (!ended) staged_.append(piece, static_cast<std::size_t>(got));
    if (at_start_) {
      const bool may_be_mark =
          staged_.size() < kByteOrderMark.size() &&
          kByteOrderMark.substr(0, staged_.size()) == staged_;
      if (!ended && may_be_mark) continue;
      if (staged_.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
        staged_.erase(0, kByteOrderMark.size());
      }
      at_start_ = false;
    }
    bool invalid = false;
    const std::size_t valid = utf8::ValidPrefix(staged_, invalid);
    // At the end a character cut short will never be finished.
    if (ended && valid < staged_.size() &&
        source().WhyStopped() == InputStop::kEnd) {
      invalid = true;
    }
    if (invalid) {
      not_utf8_ = true;
      Deliver(LineStart(staged_, valid));
      staged_.clear();
    } else if (ended) {
      Deliver(valid);
      staged_.clear();
      if (converted_.empty()) return Traits::eof();
    } else {
      const std::size_t lines = LineStart(staged_, valid);
      const bool too_long =
          valid - lines > static_cast<std::size_t>(kPieceSize);
      Deliver(too_long ? valid : lines);
    }
  }
  char* const begin = converted_.data();
  setg(begin, begin, begin + converted_.size());
  return Traits::to_int_type(*gptr());
}

void Utf8ScriptInput::Deliver(std::size_t length) {
  const std::string_view staged = staged_;
  text_conversion::AppendCp949(staged.substr(0, length), converted_,
                               replaced_.places());
  staged_.erase(0, length);
}

void Utf8ScriptInput::Reset() {
  replaced_.NewBytes(static_cast<std::size_t>(gptr() - eback()));
  InputFilter::Reset();
  staged_.clear();
  converted_.clear();
}

// What is written waits in the put area until it is full or flushed, and
// is then converted whole.
Utf8Output::Utf8Output(std::streambuf& sink) : sink_(sink) {
  setp(staged_, staged_ + kStagedSize);
}

Utf8Output::~Utf8Output() { Finish(); }

void Utf8Output::Finish() {
  Drain(true);
  sink_.pubsync();
}

int Utf8Output::overflow(int byte) {
  Drain(false);
  if (!Traits::eq_int_type(byte, Traits::eof())) {
    *pptr() = Traits::to_char_type(byte);
    pbump(1);
  }
  return Traits::not_eof(byte);
}

int Utf8Output::sync() {
  Drain(false);
  return sink_.pubsync();
}

void Utf8Output::Drain(bool final) {
  const std::string_view held(pbase(),
                              static_cast<std::size_t>(pptr() - pbase()));
  const text_conversion::Converted done =
      text_conversion::ToUtf8(held, final, converted_, sizeof converted_);
  sink_.sputn(converted_, static_cast<std::streamsize>(done.made));
  // At most one lead byte is left; it goes to the front to meet its partner.
  const std::size_t left = held.size() - done.taken;
  std::memmove(staged_, staged_ + done.taken, left);
  setp(staged_, staged_ + kStagedSize);
  pbump(static_cast<int>(left));
}
