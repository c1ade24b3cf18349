// The one way the program's own texts go to a stream: as a sized piece of
// bytes, handed to the stream buffer in one call. An insertion of a C string
// measures it, builds a sentry and looks at the field width every time; the
// menu, the prompts and the messages are written before every answer, so
// that adds up over a long script.
#ifndef RECORDS_PUT_TEXT_H_
#define RECORDS_PUT_TEXT_H_

#include <ios>
#include <ostream>
#include <streambuf>
#include <string_view>

/// Writes `text` to `out` as out.write() would: nothing once the stream has
/// failed, badbit when the buffer takes less than all of it or throws.
inline void PutText(std::ostream& out, std::string_view text) {
  const auto size = static_cast<std::streamsize>(text.size());
  // A stream in a good state that is tied to none, flushes after no write
  // and throws nothing needs none of what a sentry does, so the bytes go
  // straight to its buffer; any other goes the long way.
  if (out.rdstate() != std::ios_base::goodbit || out.tie() != nullptr ||
      (out.flags() & std::ios_base::unitbuf) != 0 ||
      out.exceptions() != std::ios_base::goodbit) {
    out.write(text.data(), size);
    return;
  }
  try {
    if (out.rdbuf()->sputn(text.data(), size) == size) return;
  } catch (...) {
    // As with write(): a buffer that throws fails the stream, and a stream
    // that throws nothing passes nothing on.
    out.setstate(std::ios_base::badbit);
    return;
  }
  out.setstate(std::ios_base::badbit);
}

#endif  // RECORDS_PUT_TEXT_H_
