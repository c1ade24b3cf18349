#include "platform/posix/cp949_terminal_input.h"

#include "text/cp949.h"

// A lead byte is held until the next byte shows whether it starts a
// character or ends a line; a stop drops it, as it drops the cut-short line.
int Cp949TerminalInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    char piece[kPieceSize];
    const std::streamsize got = ReadPiece(source(), piece, kPieceSize);
    if (got <= 0) {
      holds_lead_ = false;
      return traits_type::eof();
    }
    char* end = kept_;
    for (std::streamsize i = 0; i < got; ++i) {
      const char byte = piece[i];
      if (holds_lead_) {
        holds_lead_ = false;
        if (byte != '\n') *end++ = lead_;
        *end++ = byte;
      } else if (cp949::IsLeadByte(static_cast<unsigned char>(byte))) {
        holds_lead_ = true;
        lead_ = byte;
      } else {
        *end++ = byte;
      }
    }
    if (end != kept_) {
      setg(kept_, kept_, end);
      return traits_type::to_int_type(*gptr());
    }
  }
}

void Cp949TerminalInput::Reset() {
  InputFilter::Reset();
  holds_lead_ = false;
}
