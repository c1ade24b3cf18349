// Conversion between the program's code page 949 and UTF-8 by iconv(3): the
// converter itself, and the input side of a UTF-8 terminal, a stream buffer
// that sits under the console's one input reader. The dialogues never see
// it: they read CP949. A character CP949 lacks, or broken UTF-8, becomes
// "?", and it holds no more than a few kilobytes, however long a line is.
#ifndef PLATFORM_POSIX_UTF8_CONVERSION_H_
#define PLATFORM_POSIX_UTF8_CONVERSION_H_

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_source.h"

/// Owns one iconv(3) conversion descriptor.
class Converter {
 public:
  /// How many bytes of an invalid sequence at `bytes` (of `left`) to drop.
  using SkipRule = std::size_t (*)(const unsigned char* bytes,
                                   std::size_t left);

  /// Opens a conversion from `from` to `to`; check IsOpen().
  Converter(const char* to, const char* from);
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter();

  bool IsOpen() const;
  /// Converts the front of `input` into `output`, erasing what it consumed;
  /// an incomplete sequence at the end stays in `input` unless `final`.
  /// An invalid sequence becomes "?" and `skip` tells how much of it goes;
  /// where each such "?" went in `output` is added to `replaced`, if given.
  void Convert(std::string& input, std::string& output, bool final,
               SkipRule skip, std::vector<std::size_t>* replaced = nullptr);
  /// The whole of `input` converted, or nothing when any of it cannot be.
  std::optional<std::string> ConvertExactly(const std::string& input);
  /// The whole of `input` converted into `output`, `size` bytes with its
  /// NUL, with no memory taken: 0, ENAMETOOLONG when it does not fit, or
  /// EILSEQ when any of it cannot be converted.
  int ConvertInto(std::string_view input, char* output, std::size_t size);

 private:
  // One iconv(3) call from `in` into a chunk appended to `output`; gives 0
  // when it converted all, else its errno.
  int ConvertChunk(char*& in, std::size_t& in_left, std::string& output);

  iconv_t descriptor_;
};

/// The skip rule for UTF-8 input: a sequence that cannot be converted goes
/// whole, up to the first byte that cannot continue it.
std::size_t SkipUtf8Sequence(const unsigned char* bytes, std::size_t left);

/// Input: reads UTF-8 from `source`, gives it as CP949 bytes. It converts
/// what each read brings, up to a few kilobytes, and keeps a character cut
/// at the end of a piece for the next one.
class Utf8ToCp949Buf : public InputFilter {
 public:
  explicit Utf8ToCp949Buf(InputSource& source);
  bool IsOpen() const { return converter_.IsOpen(); }
  std::uint64_t ReplacementsRead() const override;

 protected:
  int underflow() override;
  void Reset() override;

 private:
  Converter converter_;
  std::string staged_;
  std::string converted_;
  ReplacementPlaces replaced_;
};

#endif  // PLATFORM_POSIX_UTF8_CONVERSION_H_
