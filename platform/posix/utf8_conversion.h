// The input side of a UTF-8 terminal: a stream buffer that sits under the
// console's one input reader and gives it the program's code page 949, by
// the tables of platform/text_conversion.h. The dialogues never see it: they
// read CP949. A character CP949 lacks, or broken UTF-8, becomes "?", and it
// holds no more than a few kilobytes, however long a line is.
#ifndef PLATFORM_POSIX_UTF8_CONVERSION_H_
#define PLATFORM_POSIX_UTF8_CONVERSION_H_

#include <cstdint>
#include <string>

#include "platform/input_source.h"

/// Input: reads UTF-8 from `source`, gives it as CP949 bytes. It converts
/// what each read brings, up to a few kilobytes, and keeps a character cut
/// at the end of a piece for the next one.
class Utf8ToCp949Buf : public InputFilter {
 public:
  explicit Utf8ToCp949Buf(InputSource& source) : InputFilter(source) {}
  std::uint64_t ReplacementsRead() const override;

 protected:
  int underflow() override;
  void Reset() override;

 private:
  std::string staged_;
  std::string converted_;
  ReplacementPlaces replaced_;
};

#endif  // PLATFORM_POSIX_UTF8_CONVERSION_H_
