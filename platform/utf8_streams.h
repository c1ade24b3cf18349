// Portable: platform/utf8_streams.cc, over text_conversion.h.
// Scripts in UTF-8: standard input and output on a pipe or a file when the
// user's system speaks UTF-8 there, converted to and from the program's
// CP949 at the edge. Unlike a terminal, where a person sees a "?" and types
// again, a script's bytes that are not UTF-8 would be stored wrong without a
// word, so they end the input as a read error before the line holding them
// is used. Neither direction holds more than a few kilobytes, however long a
// line is.
#ifndef PLATFORM_UTF8_STREAMS_H_
#define PLATFORM_UTF8_STREAMS_H_

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>
#include <string_view>

#include "platform/input_source.h"
#include "platform/text_conversion.h"

namespace utf8 {

/// The length of the longest front of `bytes` that is whole, valid UTF-8
/// (RFC 3629: no overlong forms, no surrogates, nothing past U+10FFFF).
/// `invalid` tells whether what follows it is wrong for good, rather than a
/// character that later bytes may complete.
std::size_t ValidPrefix(std::string_view bytes, bool& invalid);

/// The CP949 of `text`: each character CP949 lacks, and each byte that is
/// not UTF-8, becomes "?".
std::string ToCp949(std::string_view text);

}  // namespace utf8

/// Input: reads UTF-8 from `source` and gives CP949. A byte-order mark at
/// the very start is dropped; a character CP949 lacks is read as "?". Bytes
/// that are not UTF-8 stop the input with kError and EILSEQ; the lines
/// before theirs are read first.
class Utf8ScriptInput : public InputFilter {
 public:
  explicit Utf8ScriptInput(InputSource& source) : InputFilter(source) {}

  InputStop WhyStopped() const override;
  int ErrorNumber() const override;
  std::uint64_t ReplacementsRead() const override;

 protected:
  int underflow() override;
  void Reset() override;

 private:
  // Moves the front `length` bytes of staged_ into converted_ as CP949.
  void Deliver(std::size_t length);

  static constexpr std::streamsize kPieceSize = 4096;

  bool at_start_ = true;  // a byte-order mark may still come
  bool not_utf8_ = false;
  std::string staged_;
  std::string converted_;
  ReplacementPlaces replaced_;
};

/// Output: takes CP949 bytes and writes their UTF-8 to `sink`; a byte that
/// is not CP949 is written as "?". Its buffers are inside it, so writing
/// needs no fresh memory: standard error, and a table saved through a
/// stream, must still get through once memory has run out.
class Utf8Output : public std::streambuf {
 public:
  explicit Utf8Output(std::streambuf& sink);
  Utf8Output(const Utf8Output&) = delete;
  Utf8Output& operator=(const Utf8Output&) = delete;
  ~Utf8Output() override;
  /// Writes out everything, a lead byte left alone at the end included.
  void Finish();

 protected:
  int overflow(int byte) override;
  int sync() override;

 private:
  // Converts and writes out what is held, all but a lead byte at its end
  // unless `final`.
  void Drain(bool final);

  static constexpr std::size_t kStagedSize = 4096;

  std::streambuf& sink_;
  char staged_[kStagedSize];
  char converted_[text_conversion::Utf8Room(kStagedSize)];
};

#endif  // PLATFORM_UTF8_STREAMS_H_
