/*
 * Chooses a script's encoding at the first read and chains the decoders that make CP949 of it: the
 * replayed first bytes, a UTF-16 reader if needed, the platform's text rules, and a UTF-8 reader
 * unless the script is CP949 already. The reader's get area lies straight over the last decoder's
 * buffer, so that decoder learns what was taken from Sync(), which runs before the next refill and
 * before replacements are counted.
 */
#include "platform/script_input.h"

#include "platform/utf16_input.h"
#include "platform/utf8_streams.h"

namespace {

using Traits = std::streambuf::traits_type;

struct KnownMark {
  std::string_view bytes;
  ByteOrderMark mark;
};

// No two of these start with the same byte, so their order does not matter. A mark that began with
// another one would have to stand before it, since MarkAt() returns at the first match.
constexpr KnownMark kMarks[] = {
    {"\xEF\xBB\xBF", ByteOrderMark::kUtf8},
    {"\xFF\xFE", ByteOrderMark::kUtf16Le},
    {"\xFE\xFF", ByteOrderMark::kUtf16Be},
};

}  // namespace

std::optional<ByteOrderMark> MarkAt(std::string_view head, bool ended) {
  for (const KnownMark& known : kMarks) {
    if (head.substr(0, known.bytes.size()) == known.bytes) return known.mark;
    // An empty head is the start of the first mark, so it stays undecided until a byte comes or
    // the input ends. EF BB waits for a third byte; EF BB 78 fits no mark and falls through to
    // kNone.
    if (!ended && head.size() < known.bytes.size() &&
        known.bytes.substr(0, head.size()) == head) {
      return std::nullopt;
    }
  }
  return ByteOrderMark::kNone;
}

// The bytes read to find the mark, given again, then the rest of the source.
class ScriptInput::Replay : public InputFilter {
 public:
  Replay(InputSource& source, std::string head)
      : InputFilter(source), head_(std::move(head)) {}

 protected:
  int underflow() override {
    if (gptr() < egptr()) return Traits::to_int_type(*gptr());
    if (!head_.empty()) {
      piece_.swap(head_);
      head_.clear();
    } else {
      piece_.resize(kPieceSize);
      const std::streamsize got = ReadPiece(
          source(), piece_.data(), static_cast<std::streamsize>(kPieceSize));
      piece_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    if (piece_.empty()) return Traits::eof();
    char* const begin = piece_.data();
    setg(begin, begin, begin + piece_.size());
    return Traits::to_int_type(*gptr());
  }

 private:
  static constexpr std::size_t kPieceSize = 4096;

  std::string head_;
  std::string piece_;
};

ScriptInput::ScriptInput(InputSource& source, bool utf8_by_system)
    : InputFilter(source), utf8_by_system_(utf8_by_system) {}

ScriptInput::~ScriptInput() = default;

std::unique_ptr<InputSource> ScriptInput::TextRules(InputSource& /*text*/) {
  return nullptr;
}

void ScriptInput::Decide() {
  std::string head;
  std::optional<ByteOrderMark> mark = ByteOrderMark::kNone;
  // Only UTF-16 takes its byte order from the mark once it is named; a
  // UTF-8 mark is dropped by the UTF-8 reader.
  if (!named_ || named_ == ScriptEncoding::kUtf16) {
    // Byte by byte, so that no more is waited for than the answer needs: a script starting with
    // "1" is settled after one byte, FF FE after two.
    for (mark = MarkAt(head, false); !mark; mark = MarkAt(head, false)) {
      const int byte = source().sbumpc();
      if (Traits::eq_int_type(byte, Traits::eof())) {
        mark = MarkAt(head, true);
        break;
      }
      head += Traits::to_char_type(byte);
    }
  }
  if (!named_ && mark == ByteOrderMark::kUtf8) named_ = ScriptEncoding::kUtf8;
  if (!named_ &&
      (mark == ByteOrderMark::kUtf16Le || mark == ByteOrderMark::kUtf16Be)) {
    named_ = ScriptEncoding::kUtf16;
  }
  const ScriptEncoding encoding = named_.value_or(
      utf8_by_system_ ? ScriptEncoding::kUtf8 : ScriptEncoding::kCp949);
  // The head goes back whole, mark included; dropping the mark is left to the decoders.
  replay_ = std::make_unique<Replay>(source(), std::move(head));
  decoded_ = replay_.get();
  if (encoding == ScriptEncoding::kUtf16) {
    utf16_ = std::make_unique<Utf16Input>(*decoded_,
                                          mark == ByteOrderMark::kUtf16Be);
    decoded_ = utf16_.get();
  }
  // A virtual call, possible here because it comes with the first read; made in the constructor it
  // would not reach a derived class's override.
  text_rules_ = TextRules(*decoded_);
  if (text_rules_) decoded_ = text_rules_.get();
  if (encoding != ScriptEncoding::kCp949) {
    utf8_ = std::make_unique<Utf8ScriptInput>(*decoded_);
    decoded_ = utf8_.get();
  }
}

// The reader is handed the last decoder's own bytes, so a count of what it
// took, or of the "?" put in, is that decoder's once it has taken as many.
void ScriptInput::Sync() const {
  // After a refill gptr() equals BufferedBytes(), so three bytes read since then make a difference
  // of 3. A null gptr() means no bytes are on loan.
  if (gptr() != nullptr) {
    decoded_->TakeBuffered(gptr() - decoded_->BufferedBytes());
  }
}

int ScriptInput::underflow() {
  if (decoded_ == nullptr) Decide();
  Sync();
  // Dropped before the decoder refills, which may overwrite or move the bytes it points at. At the
  // end it stays null, so a later Sync() takes nothing.
  setg(nullptr, nullptr, nullptr);
  if (Traits::eq_int_type(decoded_->sgetc(), Traits::eof())) {
    return Traits::eof();
  }
  // Only ever read through this get area, never written.
  char* const begin = const_cast<char*>(decoded_->BufferedBytes());
  setg(begin, begin, begin + decoded_->Buffered());
  return Traits::to_int_type(*gptr());
}

InputStop ScriptInput::WhyStopped() const {
  return decoded_ != nullptr ? decoded_->WhyStopped()
                             : InputFilter::WhyStopped();
}

int ScriptInput::ErrorNumber() const {
  return decoded_ != nullptr ? decoded_->ErrorNumber()
                             : InputFilter::ErrorNumber();
}

std::uint64_t ScriptInput::ReplacementsRead() const {
  if (decoded_ == nullptr) return 0;
  Sync();
  return decoded_->ReplacementsRead();
}

void ScriptInput::Resume() {
  setg(nullptr, nullptr, nullptr);
  // The decoders stay in place, so input after a stop is read in the encoding already chosen, with
  // no new look for a mark.
  if (decoded_ != nullptr) {
    decoded_->Resume();
  } else {
    source().Resume();
  }
}
