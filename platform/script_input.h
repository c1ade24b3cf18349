// Portable: platform/script_input.cc.
// A script: standard input that is a pipe or a file rather than typed. Its
// encoding is the one the command line names (--encoding), else the one its
// byte-order mark says (UTF-8, or UTF-16 of either byte order), else the one
// the user's system gives pipes and files: UTF-8 or, as they are, the
// program's CP949 bytes. Whatever it is, the reader gets CP949. Which one is
// decided at the first read, so the program never waits for input before it
// has shown its first question.
#ifndef PLATFORM_SCRIPT_INPUT_H_
#define PLATFORM_SCRIPT_INPUT_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input_source.h"
#include "platform/script_encoding.h"

/// The byte-order mark a script starts with.
enum class ByteOrderMark { kNone, kUtf8, kUtf16Le, kUtf16Be };

/// The mark that `head`, the first bytes of a script, starts with; nothing
/// while `head` is only the start of one and more bytes may follow, that is
/// unless `ended`.
std::optional<ByteOrderMark> MarkAt(std::string_view head, bool ended);

/// Input: a script read from `source` in its encoding, given as CP949.
class ScriptInput : public InputFilter {
 public:
  /// Reads `source`; without a mark or a named encoding, as UTF-8 when
  /// `utf8_by_system`, else as it is.
  ScriptInput(InputSource& source, bool utf8_by_system);
  ScriptInput(const ScriptInput&) = delete;
  ScriptInput& operator=(const ScriptInput&) = delete;
  ~ScriptInput() override;

  /// Reads the script as `encoding`, whatever it starts with; to be said
  /// before the first read.
  void ReadAs(ScriptEncoding encoding) { named_ = encoding; }
  /// The encoding the command line or, once reading began, the mark named;
  /// none when neither did.
  std::optional<ScriptEncoding> Named() const { return named_; }

  InputStop WhyStopped() const override;
  int ErrorNumber() const override;
  std::uint64_t ReplacementsRead() const override;
  void Resume() override;

 protected:
  int underflow() override;
  /// What this system's text files make of a script's text, over `text`
  /// (CP949, or the UTF-8 that the script is decoded to); null when they
  /// take it as it is.
  virtual std::unique_ptr<InputSource> TextRules(InputSource& text);

 private:
  class Replay;

  // Reads the mark, if it matters, and sets up the decoders.
  void Decide();
  // Takes from the decoders what the reader took of their bytes.
  void Sync() const;

  const bool utf8_by_system_;
  std::optional<ScriptEncoding> named_;
  std::unique_ptr<Replay> replay_;
  std::unique_ptr<InputSource> utf16_;
  std::unique_ptr<InputSource> text_rules_;
  std::unique_ptr<InputSource> utf8_;
  // The last of the decoders, whose bytes the reader reads in place; null
  // before the first read.
  InputSource* decoded_ = nullptr;
};

#endif  // PLATFORM_SCRIPT_INPUT_H_
