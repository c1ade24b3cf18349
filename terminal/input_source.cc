#include "terminal/input_source.h"

#include <algorithm>

// Takes only what the source already holds, or one byte when it holds
// nothing, so a read never waits for more than the next byte.
int StreamInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const std::streamsize ready = std::clamp<std::streamsize>(
      source_.in_avail(), 1, static_cast<std::streamsize>(sizeof chunk_));
  const std::streamsize got = source_.sgetn(chunk_, ready);
  if (got <= 0) return traits_type::eof();
  setg(chunk_, chunk_, chunk_ + got);
  return traits_type::to_int_type(*gptr());
}
