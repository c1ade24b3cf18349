// What the C runtime's text mode makes of a script, done by the program
// itself so that standard input can be read in binary mode: a UTF-16
// script must reach its decoder byte for byte, and which encoding a script
// is in is known only once its first bytes have been read. Over the text
// read, as CP949 or as the UTF-8 a script is decoded to, CR LF becomes LF
// and a Ctrl-Z ends the input, as when the C runtime read it.
#ifndef PLATFORM_WINDOWS_TEXT_MODE_INPUT_H_
#define PLATFORM_WINDOWS_TEXT_MODE_INPUT_H_

#include <string>

#include "platform/input_source.h"

/// Input: `source` as the C runtime's text mode reads it.
class TextModeInput : public InputFilter {
 public:
  explicit TextModeInput(InputSource& source) : InputFilter(source) {}

  InputStop WhyStopped() const override;
  int ErrorNumber() const override;

 protected:
  int underflow() override;
  void Reset() override;

 private:
  static constexpr std::streamsize kPieceSize = 4096;

  bool at_ctrl_z_ = false;
  // A CR whose next byte, which tells whether it ends a line, is to come.
  bool held_cr_ = false;
  std::string piece_;
};

#endif  // PLATFORM_WINDOWS_TEXT_MODE_INPUT_H_
