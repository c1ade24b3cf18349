#include "platform/windows/crlf_output.h"

#include <cstring>

int CrLfOutput::overflow(int byte) {
  if (!Translate()) return traits_type::eof();
  if (!traits_type::eq_int_type(byte, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(byte);
    pbump(1);
  }
  return traits_type::not_eof(byte);
}

int CrLfOutput::sync() {
  const bool passed = Translate();
  return target_.pubsync() == 0 && passed ? 0 : -1;
}

// The runs between line breaks go on whole, so the target copies them into
// its own buffer in as few steps as there are lines.
bool CrLfOutput::Translate() {
  const char* next = pbase();
  const char* const end = pptr();
  bool passed = true;
  while (passed && next < end) {
    const auto* const line_break = static_cast<const char*>(
        std::memchr(next, '\n', static_cast<std::size_t>(end - next)));
    const char* const run_end = line_break != nullptr ? line_break : end;
    const std::streamsize run = run_end - next;
    passed = target_.sputn(next, run) == run;
    if (passed && line_break != nullptr) {
      passed = target_.sputn("\r\n", 2) == 2;
    }
    next = line_break != nullptr ? line_break + 1 : end;
  }
  setp(buffer_, buffer_ + sizeof buffer_);
  return passed;
}
