/*
 * Turns UTF-8 from a source into CP949 a piece at a time. A refill gathers bytes in staged_, moves
 * what converts into converted_ and lays the get area over it; a cut character waits in staged_.
 * The places of each "?" belong to converted_, so replaced_ is told how much was taken before that
 * buffer is cleared.
 */
#include "platform/posix/utf8_conversion.h"

#include "platform/text_conversion.h"

namespace {

using Traits = std::streambuf::traits_type;

}  // namespace

std::uint64_t Utf8ToCp949Buf::ReplacementsRead() const {
  return replaced_.Read(static_cast<std::size_t>(gptr() - eback()));
}

int Utf8ToCp949Buf::underflow() {
  if (gptr() < egptr()) return Traits::to_int_type(*gptr());
  replaced_.NewBytes(static_cast<std::size_t>(gptr() - eback()));
  converted_.clear();
  // A piece may bring just ED of ED 99 8D and convert to nothing; the loop then reads on, because
  // *gptr() below needs at least one byte.
  while (converted_.empty()) {
    char piece[4096];
    const std::streamsize got =
        ReadPiece(source(), piece, static_cast<std::streamsize>(sizeof piece));
    if (got <= 0) {
      // A character the input cut short counts only when the input is over
      // for good; a cancel or an interrupt drops it with the rest.
      if (source().WhyStopped() == InputStop::kEnd) {
        text_conversion::AppendCp949(staged_, true, converted_,
                                     replaced_.places());
      }
      staged_.clear();
      if (converted_.empty()) return Traits::eof();
      break;
    }
    staged_.append(piece, static_cast<std::size_t>(got));
    staged_.erase(0, text_conversion::AppendCp949(staged_, false, converted_,
                                                  replaced_.places()));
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
