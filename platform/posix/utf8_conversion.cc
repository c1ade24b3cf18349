#include "platform/posix/utf8_conversion.h"

#include <algorithm>
#include <cerrno>

namespace {

using Traits = std::streambuf::traits_type;
constexpr char kReplacement = '?';
// iconv_open(3) reports failure as this very value.
const iconv_t kClosed =
    reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

}  // namespace

// A UTF-8 sequence that cannot be converted is dropped whole, so one
// character becomes one "?"; a cut-short one ends at the first byte that
// cannot continue it.
std::size_t SkipUtf8Sequence(const unsigned char* bytes, std::size_t left) {
  const unsigned char lead = bytes[0];
  std::size_t length = 1;
  if (lead >= 0xF0 && lead <= 0xF7) {
    length = 4;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xC0 && lead <= 0xDF) {
    length = 2;
  }
  std::size_t skipped = 1;
  while (skipped < length && skipped < left &&
         (bytes[skipped] & 0xC0) == 0x80) {
    ++skipped;
  }
  return skipped;
}

Converter::Converter(const char* to, const char* from)
    : descriptor_(iconv_open(to, from)) {}

Converter::~Converter() {
  if (IsOpen()) iconv_close(descriptor_);
}

bool Converter::IsOpen() const { return descriptor_ != kClosed; }

void Converter::Convert(std::string& input, std::string& output, bool final,
                        SkipRule skip, std::vector<std::size_t>* replaced) {
  if (!IsOpen()) {
    output += input;
    input.clear();
    return;
  }
  char* in = input.data();
  std::size_t in_left = input.size();
  while (in_left > 0) {
    const int error = ConvertChunk(in, in_left, output);
    if (error == 0) break;
    if (error == E2BIG) continue;
    if (error == EINVAL && !final) break;  // the rest comes with later bytes
    // EILSEQ, or an incomplete sequence that no later byte will finish.
    if (replaced != nullptr) replaced->push_back(output.size());
    output += kReplacement;
    const std::size_t skipped =
        error == EINVAL
            ? in_left
            : skip(reinterpret_cast<const unsigned char*>(in), in_left);
    in += skipped;
    in_left -= skipped;
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
  }
  input.erase(0, in - input.data());
}

std::optional<std::string> Converter::ConvertExactly(const std::string& input) {
  if (!IsOpen()) return std::nullopt;
  std::string copy = input;
  char* in = copy.data();
  std::size_t in_left = copy.size();
  std::string output;
  for (;;) {
    const int error = ConvertChunk(in, in_left, output);
    if (error == 0) break;
    if (error != E2BIG) return std::nullopt;
  }
  return output;
}

int Converter::ConvertInto(std::string_view input, char* output,
                           std::size_t size) {
  if (!IsOpen()) return EILSEQ;
  if (size == 0) return ENAMETOOLONG;
  // iconv(3) takes its input through a pointer to non-const but never
  // writes to it.
  char* in = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  char* out = output;
  std::size_t out_left = size - 1;
  iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
  const bool converted = iconv(descriptor_, &in, &in_left, &out, &out_left) !=
                         static_cast<std::size_t>(-1);
  const int error = converted ? 0 : errno;
  *out = '\0';
  iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
  if (error == E2BIG) return ENAMETOOLONG;
  return error == 0 && in_left == 0 ? 0 : EILSEQ;
}

int Converter::ConvertChunk(char*& in, std::size_t& in_left,
                            std::string& output) {
  char chunk[1024];
  char* out = chunk;
  std::size_t out_left = sizeof chunk;
  const std::size_t result = iconv(descriptor_, &in, &in_left, &out, &out_left);
  const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
  output.append(chunk, out - chunk);
  return error;
}

Utf8ToCp949Buf::Utf8ToCp949Buf(InputSource& source)
    : InputFilter(source), converter_("CP949", "UTF-8") {}

std::uint64_t Utf8ToCp949Buf::ReplacementsRead() const {
  return replaced_.Read(static_cast<std::size_t>(gptr() - eback()));
}

int Utf8ToCp949Buf::underflow() {
  if (gptr() < egptr()) return Traits::to_int_type(*gptr());
  replaced_.NewBytes(static_cast<std::size_t>(gptr() - eback()));
  converted_.clear();
  while (converted_.empty()) {
    char piece[4096];
    const std::streamsize got =
        ReadPiece(source(), piece, static_cast<std::streamsize>(sizeof piece));
    if (got <= 0) {
      // A character the input cut short counts only when the input is over
      // for good; a cancel or an interrupt drops it with the rest.
      if (source().WhyStopped() == InputStop::kEnd) {
        converter_.Convert(staged_, converted_, true, SkipUtf8Sequence,
                           replaced_.places());
      }
      staged_.clear();
      if (converted_.empty()) return Traits::eof();
      break;
    }
    staged_.append(piece, static_cast<std::size_t>(got));
    converter_.Convert(staged_, converted_, false, SkipUtf8Sequence,
                       replaced_.places());
  }
  char* const begin = converted_.data();
  setg(begin, begin, begin + converted_.size());
  return Traits::to_int_type(*gptr());
}

void Utf8ToCp949Buf::Reset() {
  replaced_.NewBytes(static_cast<std::size_t>(gptr() - eback()));
  InputFilter::Reset();
  staged_.clear();
  converted_.clear();
}
