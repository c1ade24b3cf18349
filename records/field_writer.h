// Lines of padded fields for the record line and the table. The fields are
// gathered in a fixed buffer and handed to the stream in one write instead of
// one formatted insertion each; the bytes are those that insertions with a
// field width, left or right adjustment and space fill would write.
#ifndef RECORDS_FIELD_WRITER_H_
#define RECORDS_FIELD_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string_view>

/// Writes fields to a stream through a fixed buffer; what is still buffered
/// is written when the writer goes, so one full expression can write a line:
/// `FieldWriter(out).Text("[").Right(7, 2, "] ");`
class FieldWriter {
 public:
  explicit FieldWriter(std::ostream& out) : out_(out) {}
  FieldWriter(const FieldWriter&) = delete;
  FieldWriter& operator=(const FieldWriter&) = delete;
  ~FieldWriter();

  /// `text` as it is.
  FieldWriter& Text(std::string_view text);
  /// `text`, spaces up to `width` bytes (a longer text is whole), `after`.
  FieldWriter& Left(std::string_view text, std::size_t width,
                    std::string_view after);
  /// `number` in decimal, spaces up to `width` bytes, `after`.
  FieldWriter& Left(std::int64_t number, std::size_t width,
                    std::string_view after);
  /// Spaces up to `width` bytes, `number` in decimal, `after`.
  FieldWriter& Right(std::int64_t number, std::size_t width,
                     std::string_view after);

 private:
  // `size` bytes in a field of `width`, right- or left-adjusted, then
  // `after`.
  FieldWriter& Field(const char* bytes, std::size_t size, std::size_t width,
                     bool right, std::string_view after);
  void Put(const char* bytes, std::size_t size);
  void Pad(std::size_t used, std::size_t width);
  void Flush();

  std::ostream& out_;
  // Room for a whole record line of the longest texts the dialogues read.
  char buffer_[128];
  std::size_t size_ = 0;
};

#endif  // RECORDS_FIELD_WRITER_H_
