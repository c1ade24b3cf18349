#include "platform/utf16_input.h"

#include <cerrno>

namespace {

using Traits = std::streambuf::traits_type;

// Where the unfinished last line of `text` starts.
std::size_t UnfinishedLine(const std::string& text) {
  const std::size_t line_break = text.rfind('\n');
  return line_break == std::string::npos ? 0 : line_break + 1;
}

void AppendUtf8(char32_t code_point, std::string& out) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

InputStop Utf16Input::WhyStopped() const {
  return not_utf16_ ? InputStop::kError : InputFilter::WhyStopped();
}

int Utf16Input::ErrorNumber() const {
  return not_utf16_ ? EILSEQ : InputFilter::ErrorNumber();
}

bool Utf16Input::Decode(const char* bytes, std::size_t count) {
  undecoded_.append(bytes, count);
  const auto unit = [this](std::size_t at) -> char32_t {
    const auto first = static_cast<unsigned char>(undecoded_[at]);
    const auto second = static_cast<unsigned char>(undecoded_[at + 1]);
    return big_endian_ ? (char32_t{first} << 8) | second
                       : (char32_t{second} << 8) | first;
  };
  std::size_t at = 0;
  bool valid = true;
  while (undecoded_.size() - at >= 2) {
    const char32_t first = unit(at);
    if (IsLowSurrogate(first)) {
      valid = false;
      break;
    }
    if (!IsHighSurrogate(first)) {
      AppendUtf8(first, decoded_);
      at += 2;
      continue;
    }
    // The pair may still be coming.
    if (undecoded_.size() - at < 4) break;
    const char32_t second = unit(at + 2);
    if (!IsLowSurrogate(second)) {
      valid = false;
      break;
    }
    AppendUtf8(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00),
               decoded_);
    at += 4;
  }
  undecoded_.erase(0, at);
  return valid;
}

// Whole lines are passed on as they come and the unfinished last one is
// held until its line break, so that a bad code unit in it stops the input
// before any of it is read; a line longer than a piece is passed on as it
// comes, since holding it all would cost memory without bound.
int Utf16Input::underflow() {
  if (gptr() < egptr()) return Traits::to_int_type(*gptr());
  delivered_.clear();
  while (delivered_.empty()) {
    if (not_utf16_) return Traits::eof();
    char piece[kPieceSize];
    const std::streamsize got =
        ReadPiece(source(), piece, static_cast<std::streamsize>(kPieceSize));
    const bool ended = got <= 0;
    // At the end an odd byte or a high surrogate will never be finished.
    const bool valid =
        ended ? undecoded_.empty() || source().WhyStopped() != InputStop::kEnd
              : Decode(piece, static_cast<std::size_t>(got));
    if (!valid) {
      not_utf16_ = true;
      Deliver(UnfinishedLine(decoded_));
      decoded_.clear();
      undecoded_.clear();
    } else if (ended) {
      Deliver(decoded_.size());
      if (delivered_.empty()) return Traits::eof();
    } else {
      const std::size_t lines = UnfinishedLine(decoded_);
      const bool too_long = decoded_.size() - lines > kPieceSize;
      Deliver(too_long ? decoded_.size() : lines);
    }
  }
  char* const begin = delivered_.data();
  setg(begin, begin, begin + delivered_.size());
  return Traits::to_int_type(*gptr());
}

void Utf16Input::Deliver(std::size_t length) {
  delivered_.append(decoded_, 0, length);
  decoded_.erase(0, length);
}

void Utf16Input::Reset() {
  InputFilter::Reset();
  undecoded_.clear();
  decoded_.clear();
  delivered_.clear();
}
