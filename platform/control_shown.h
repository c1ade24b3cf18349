// Portable: platform/control_shown.cc.
// Output to a terminal or a console window, which obeys the control bytes it
// is sent: an escape sequence stored in a name could hide text, set the
// window's title or fill the clipboard, and a CR could overwrite a row. So
// every C0 control byte but the line break, and DEL, is shown there as "?".
// Pipes and files keep the bytes as stored. In code page 949 no control
// byte is ever part of a two-byte character, so the rule holds byte by byte.
#ifndef PLATFORM_CONTROL_SHOWN_H_
#define PLATFORM_CONTROL_SHOWN_H_

#include <cstddef>
#include <streambuf>

/// True for a byte that a terminal would obey rather than show.
constexpr bool IsControlByte(unsigned char byte) {
  return (byte < 0x20 && byte != '\n') || byte == 0x7F;
}

/// Replaces each control byte of `bytes` (of `count`) with "?".
void ShowControlBytes(char* bytes, std::size_t count);

/// Passes output on to `sink` with its control bytes shown as "?".
class ControlShownBuf : public std::streambuf {
 public:
  explicit ControlShownBuf(std::streambuf& sink);
  ControlShownBuf(const ControlShownBuf&) = delete;
  ControlShownBuf& operator=(const ControlShownBuf&) = delete;
  /// Passes on what is still buffered.
  ~ControlShownBuf() override;

 protected:
  int overflow(int byte) override;
  int sync() override;

 private:
  void Drain();

  std::streambuf& sink_;
  char buffer_[4096];
};

#endif  // PLATFORM_CONTROL_SHOWN_H_
