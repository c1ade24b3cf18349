#include "platform/posix/terminal_console.h"

#include <unistd.h>

#include "platform/control_shown.h"
#include "platform/posix/cp949_terminal_input.h"
#include "platform/posix/user_locale.h"
#include "platform/posix/utf8_conversion.h"

ConsoleFacts ProbeStandardStreams() {
  return {isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1,
          !UserLocaleIsKoreanLegacy()};
}

TerminalConsole::TerminalConsole(InputSource& in, std::streambuf& out,
                                 const ConsoleFacts& facts)
    : input_(&in), output_(&out) {
  if (facts.input_is_terminal) {
    if (facts.utf8_terminal) {
      auto converter = std::make_unique<Utf8ToCp949Buf>(in);
      // Without a converter on this system the bytes are read as they come.
      converts_input_ = converter->IsOpen();
      if (converts_input_) in_filter_ = std::move(converter);
    } else {
      in_filter_ = std::make_unique<Cp949TerminalInput>(in);
    }
    if (in_filter_) input_ = in_filter_.get();
  }
  if (facts.output_is_terminal && facts.utf8_terminal) {
    auto converter = std::make_unique<Cp949ToUtf8Buf>(out);
    if (converter->IsOpen()) {
      out_converter_ = std::move(converter);
      output_ = out_converter_.get();
    }
  }
  if (facts.output_is_terminal) {
    out_shown_ = std::make_unique<ControlShownBuf>(*output_);
    output_ = out_shown_.get();
  }
}

TerminalConsole::~TerminalConsole() = default;
