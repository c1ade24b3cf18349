// Portable: platform/input_source.cc.
// Where the console's answers come from. Every source of console input is a
// stream buffer that, once it gives end of file, can say why: the input is
// over for good, the user cancelled or interrupted what was being asked (at a
// terminal), or reading failed. The reader of answers passes "nothing came"
// up to the dialogues and leaves the reason to the menu loop.
#ifndef PLATFORM_INPUT_SOURCE_H_
#define PLATFORM_INPUT_SOURCE_H_

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <vector>

/// Why console input gave nothing.
enum class InputStop {
  kEnd,          ///< No more input will come.
  kCancelled,    ///< The user ended the input (Ctrl-D); reading may go on.
  kInterrupted,  ///< The user interrupted (Ctrl-C); reading may go on.
  kError,        ///< Reading failed; no more input will come.
};

/// What a question asks for, so that a line editor can offer what fits it:
/// earlier answers to the same kind of question, or the names of files.
enum class Question {
  kChoice,          ///< A choice of a menu.
  kName,            ///< An employee's name.
  kResidentNumber,  ///< A resident registration number.
  kAddress,         ///< An address.
  kFileName,        ///< The name of a file to write.
  kFigure,          ///< A number, or the numbers of a date.
  kConfirmation,    ///< A yes or a no.
};

/// A stop that holds until it is lifted. Every source of typed input keeps
/// one, and so does the reader of answers above them, so that no read can
/// loop on a stop: every read after it gives nothing too. Only a cancel or
/// an interrupt can be lifted; an end or an error is final.
class StickyStop {
 public:
  bool stopped() const { return stopped_; }
  /// Why input stopped; kEnd before any stop.
  InputStop why() const { return why_; }
  /// The system's error number behind a kError stop, else 0.
  int error() const { return error_; }
  /// Stops for `why`, with the error number behind it.
  void Record(InputStop why, int error) {
    stopped_ = true;
    why_ = why;
    error_ = error;
  }
  /// True when stopped for a cancel or an interrupt.
  bool Liftable() const {
    return stopped_ &&
           (why_ == InputStop::kCancelled || why_ == InputStop::kInterrupted);
  }
  /// Lifts a cancel or an interrupt; true when it did.
  bool Lift() {
    if (!Liftable()) return false;
    stopped_ = false;
    return true;
  }

 private:
  bool stopped_ = false;
  InputStop why_ = InputStop::kEnd;
  int error_ = 0;
};

/// A stream buffer of console input that knows why it gave end of file.
class InputSource : public std::streambuf {
 public:
  /// Why the last read gave end of file.
  virtual InputStop WhyStopped() const { return InputStop::kEnd; }
  /// The system's error number behind a kError stop, else 0.
  virtual int ErrorNumber() const { return 0; }
  /// Lets reading go on after a cancel or an interrupt, from the next byte
  /// typed.
  virtual void Resume() {}
  /// True when a person types the answers as they are asked (a terminal).
  virtual bool Interactive() const { return false; }
  /// Forgets an interrupt that came while nothing was being read.
  virtual void ForgetInterrupt() {}
  /// Says what the line read next answers; until told again, every line
  /// answers the same kind of question.
  virtual void Expect(Question /*question*/) {}
  /// Says how many CP949 bytes the line read next keeps, so that an editor
  /// can refuse what would be cut; 0 for no limit. Holds until told again.
  virtual void LimitLine(std::size_t /*bytes*/) {}

  /// The bytes already read ahead and not yet taken, for a reader that
  /// looks through them in place; Buffered() may be 0 whatever is to come.
  const char* BufferedBytes() const { return gptr(); }
  std::streamsize Buffered() const { return egptr() - gptr(); }
  /// Takes `count` <= Buffered() bytes, as that many sbumpc() calls would.
  void TakeBuffered(std::streamsize count) { gbump(static_cast<int>(count)); }
  /// How many of the bytes read from this source so far are a "?" put in
  /// for a typed character that CP949 lacks; only a source that converts
  /// what is typed puts any in.
  virtual std::uint64_t ReplacementsRead() const { return 0; }
};

/// A source that reads another one and passes on its stops.
class InputFilter : public InputSource {
 public:
  explicit InputFilter(InputSource& source) : source_(source) {}

  InputStop WhyStopped() const override { return source_.WhyStopped(); }
  int ErrorNumber() const override { return source_.ErrorNumber(); }
  bool Interactive() const override { return source_.Interactive(); }
  void ForgetInterrupt() override { source_.ForgetInterrupt(); }
  void Expect(Question question) override { source_.Expect(question); }
  void LimitLine(std::size_t bytes) override { source_.LimitLine(bytes); }
  /// Drops whatever this filter holds of the stopped input, then resumes
  /// the source.
  void Resume() override;

 protected:
  /// Forgets what this filter holds; called by Resume().
  virtual void Reset() { setg(nullptr, nullptr, nullptr); }
  InputSource& source() { return source_; }

 private:
  InputSource& source_;
};

/// For a source that converts what is typed: where the bytes it holds have
/// a "?" put in for a character CP949 lacks, so that it can tell
/// ReplacementsRead().
class ReplacementPlaces {
 public:
  /// Where the conversion of the bytes held now adds each place.
  std::vector<std::size_t>* places() { return &places_; }
  /// How many have been read, once the first `read` bytes held are taken.
  std::uint64_t Read(std::size_t read) const;
  /// Before the bytes held are replaced or dropped, `read` of them taken.
  void NewBytes(std::size_t read);

 private:
  std::vector<std::size_t> places_;
  std::uint64_t before_ = 0;
};

/// Waits for the next byte of `source`, then takes whatever else it already
/// holds, up to `size` bytes in all, into `piece`. 0 at end of file.
std::streamsize ReadPiece(std::streambuf& source, char* piece,
                          std::streamsize size);

#endif  // PLATFORM_INPUT_SOURCE_H_
