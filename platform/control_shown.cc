#include "platform/control_shown.h"

void ShowControlBytes(char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (IsControlByte(static_cast<unsigned char>(bytes[i]))) bytes[i] = '?';
  }
}

ControlShownBuf::ControlShownBuf(std::streambuf& sink) : sink_(sink) {
  setp(buffer_, buffer_ + sizeof buffer_);
}

ControlShownBuf::~ControlShownBuf() { Drain(); }

int ControlShownBuf::overflow(int byte) {
  Drain();
  if (!traits_type::eq_int_type(byte, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(byte);
    pbump(1);
  }
  return traits_type::not_eof(byte);
}

int ControlShownBuf::sync() {
  Drain();
  return sink_.pubsync();
}

// The sink keeps its own account of failed writes, which the console reports
// at the end; this buffer only passes bytes on.
void ControlShownBuf::Drain() {
  const std::size_t held = static_cast<std::size_t>(pptr() - pbase());
  ShowControlBytes(buffer_, held);
  sink_.sputn(buffer_, static_cast<std::streamsize>(held));
  setp(buffer_, buffer_ + sizeof buffer_);
}
