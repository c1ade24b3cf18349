/*
 * Rewrites each piece read from the source as text mode would, and stops at the first Ctrl-Z.
 * underflow() holds a CR back until the byte after it is known, even when that byte comes in a
 * later piece. Once a Ctrl-Z is seen, the stop reads as a plain end with error 0, whatever the
 * source itself reports.
 */
#include "platform/windows/text_mode_input.h"

#include <string_view>

namespace {

using Traits = std::streambuf::traits_type;
constexpr char kCtrlZ = '\x1A';

}  // namespace

InputStop TextModeInput::WhyStopped() const {
  return at_ctrl_z_ ? InputStop::kEnd : InputFilter::WhyStopped();
}

int TextModeInput::ErrorNumber() const {
  return at_ctrl_z_ ? 0 : InputFilter::ErrorNumber();
}

int TextModeInput::underflow() {
  if (gptr() < egptr()) return Traits::to_int_type(*gptr());
  piece_.clear();
  // A piece that is one lone CR yields nothing yet, so reading goes on.
  while (piece_.empty()) {
    if (at_ctrl_z_) return Traits::eof();
    char read[kPieceSize];
    const std::streamsize got = ReadPiece(source(), read, kPieceSize);
    if (got <= 0) {
      if (!held_cr_) return Traits::eof();
      held_cr_ = false;
      piece_ = "\r";
      break;
    }
    std::string_view bytes(read, static_cast<std::size_t>(got));
    const std::size_t ctrl_z = bytes.find(kCtrlZ);
    if (ctrl_z != std::string_view::npos) {
      bytes = bytes.substr(0, ctrl_z);
      at_ctrl_z_ = true;
    }
    for (const char byte : bytes) {
      // CR CR LF gives CR LF: the second CR releases the first, and the LF replaces the second.
      if (held_cr_ && byte != '\n') piece_ += '\r';
      held_cr_ = byte == '\r';
      if (!held_cr_) piece_ += byte;
    }
    // Nothing follows a Ctrl-Z, so a CR before it stays.
    if (at_ctrl_z_ && held_cr_) {
      held_cr_ = false;
      piece_ += '\r';
    }
  }
  char* const begin = piece_.data();
  setg(begin, begin, begin + piece_.size());
  return Traits::to_int_type(*gptr());
}

void TextModeInput::Reset() {
  InputFilter::Reset();
  held_cr_ = false;
  piece_.clear();
}
