#include "records/field_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ostream>

#include "records/put_text.h"

namespace {

// Room for every digit of a 64-bit value and its sign.
constexpr std::size_t kNumberSize = 20;

// Writes `number` in decimal into `digits`; returns how many bytes it took.
std::size_t Decimal(std::int64_t number, char (&digits)[kNumberSize]) {
  const char* const end =
      std::to_chars(digits, digits + kNumberSize, number).ptr;
  return static_cast<std::size_t>(end - digits);
}

}  // namespace

FieldWriter::~FieldWriter() { Flush(); }

FieldWriter& FieldWriter::Text(std::string_view text) {
  Put(text.data(), text.size());
  return *this;
}

FieldWriter& FieldWriter::Left(std::string_view text, std::size_t width,
                               std::string_view after) {
  return Field(text.data(), text.size(), width, false, after);
}

FieldWriter& FieldWriter::Left(std::int64_t number, std::size_t width,
                               std::string_view after) {
  char digits[kNumberSize];
  return Field(digits, Decimal(number, digits), width, false, after);
}

FieldWriter& FieldWriter::Right(std::int64_t number, std::size_t width,
                                std::string_view after) {
  char digits[kNumberSize];
  return Field(digits, Decimal(number, digits), width, true, after);
}

FieldWriter& FieldWriter::Field(const char* bytes, std::size_t size,
                                std::size_t width, bool right,
                                std::string_view after) {
  if (right) Pad(size, width);
  Put(bytes, size);
  if (!right) Pad(size, width);
  return Text(after);
}

// A piece that does not fit follows what is buffered; one larger than the
// whole buffer goes to the stream directly.
void FieldWriter::Put(const char* bytes, std::size_t size) {
  if (size > sizeof buffer_ - size_) {
    Flush();
    if (size > sizeof buffer_) {
      PutText(out_, std::string_view(bytes, size));
      return;
    }
  }
  std::memcpy(buffer_ + size_, bytes, size);
  size_ += size;
}

// The spaces are set in the buffer itself, as much as it has room for at a
// time.
void FieldWriter::Pad(std::size_t used, std::size_t width) {
  for (std::size_t missing = width > used ? width - used : 0; missing > 0;) {
    if (size_ == sizeof buffer_) Flush();
    const std::size_t chunk = std::min(missing, sizeof buffer_ - size_);
    std::memset(buffer_ + size_, ' ', chunk);
    size_ += chunk;
    missing -= chunk;
  }
}

void FieldWriter::Flush() {
  if (size_ == 0) return;
  PutText(out_, std::string_view(buffer_, size_));
  size_ = 0;
}
