// Lines typed at a terminal that speaks code page 949. The kernel's line
// editing erases one byte per Backspace, so correcting a Hangul syllable can
// leave its lead byte alone at the end of the line: that byte, which would
// join the line break into one broken character, is dropped.
#ifndef PLATFORM_POSIX_CP949_TERMINAL_INPUT_H_
#define PLATFORM_POSIX_CP949_TERMINAL_INPUT_H_

#include "platform/input_source.h"

/// Reads `source` in pieces of at most a few kilobytes, dropping a lead
/// byte that a line break follows.
class Cp949TerminalInput : public InputFilter {
 public:
  explicit Cp949TerminalInput(InputSource& source) : InputFilter(source) {}

 protected:
  int underflow() override;
  void Reset() override;

 private:
  static constexpr std::streamsize kPieceSize = 4096;

  bool holds_lead_ = false;  // the last byte read started a character
  char lead_ = '\0';
  char kept_[kPieceSize + 1];
};

#endif  // PLATFORM_POSIX_CP949_TERMINAL_INPUT_H_
