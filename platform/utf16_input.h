// Portable: platform/utf16_input.cc.
// Scripts in UTF-16, as Notepad and PowerShell write them: decoded to UTF-8
// for Utf8ScriptInput, which turns that into the program's CP949. As with
// bytes that are not UTF-8, a code unit that is not UTF-16 (a surrogate
// without its pair, an odd byte at the end) ends the input as a read error
// before any of its line is read.
#ifndef PLATFORM_UTF16_INPUT_H_
#define PLATFORM_UTF16_INPUT_H_

#include <string>

#include "platform/input_source.h"

/// Input: reads UTF-16 from `source` and gives UTF-8. A byte-order mark is
/// decoded as the character it is (U+FEFF), for the UTF-8 reader to drop.
class Utf16Input : public InputFilter {
 public:
  /// Reads code units in big-endian byte order when `big_endian`, else
  /// little-endian.
  Utf16Input(InputSource& source, bool big_endian)
      : InputFilter(source), big_endian_(big_endian) {}

  InputStop WhyStopped() const override;
  int ErrorNumber() const override;

 protected:
  int underflow() override;
  void Reset() override;

 private:
  // Decodes `bytes` after what was left undecoded onto decoded_; false at a
  // code unit that is not UTF-16, with decoded_ ending before it.
  bool Decode(const char* bytes, std::size_t count);
  // Moves the front `length` bytes of decoded_ to what is read next.
  void Deliver(std::size_t length);

  static constexpr std::size_t kPieceSize = 4096;

  const bool big_endian_;
  bool not_utf16_ = false;
  // An odd byte, or a high surrogate waiting for its pair.
  std::string undecoded_;
  // UTF-8 not yet passed on: the unfinished last line.
  std::string decoded_;
  std::string delivered_;
};

#endif  // PLATFORM_UTF16_INPUT_H_
