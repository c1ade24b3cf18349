/*
 * Builds the chain of stream buffers around each standard stream from facts settled beforehand.
 * Written bytes pass through the control filter, then the UTF-8 converter, then the sink, leaving
 * out the steps the facts don't ask for; input gets one filter, chosen by whether it is typed and
 * what it speaks. The source and sinks are borrowed, so they must outlive the console.
 */
#include "platform/posix/terminal_console.h"

#include <unistd.h>

#include "platform/control_shown.h"
#include "platform/posix/cp949_terminal_input.h"
#include "platform/posix/user_locale.h"
#include "platform/posix/utf8_conversion.h"
#include "platform/script_input.h"
#include "platform/utf8_streams.h"

ConsoleFacts ProbeStandardStreams(const UserEncoding& encoding) {
  return {isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1,
          isatty(STDERR_FILENO) == 1, encoding.utf8_terminal,
          encoding.utf8_streams};
}

TerminalConsole::Presented::Presented(std::streambuf& sink, bool is_terminal,
                                      const ConsoleFacts& facts)
    : shown(&sink) {
  if (is_terminal ? facts.utf8_terminal : facts.utf8_streams) {
    converter = std::make_unique<Utf8Output>(sink);
    shown = converter.get();
  }
  if (is_terminal) {
    // Wraps whatever shown is by now, so control bytes are replaced while the text is still CP949,
    // before any conversion.
    controls = std::make_unique<ControlShownBuf>(*shown);
    shown = controls.get();
  }
}

TerminalConsole::TerminalConsole(InputSource& in, std::streambuf& out,
                                 std::streambuf& err, const ConsoleFacts& facts)
    : input_(&in),
      output_(out, facts.output_is_terminal, facts),
      errors_(err, facts.errors_is_terminal, facts) {
  if (!facts.input_is_terminal) {
    auto script = std::make_unique<ScriptInput>(in, facts.utf8_streams);
    // Taken before the move below; in_filter_ then owns the script.
    script_ = script.get();
    in_filter_ = std::move(script);
    converts_input_ = facts.utf8_streams;
  } else if (facts.utf8_terminal) {
    in_filter_ = std::make_unique<Utf8ToCp949Buf>(in);
    converts_input_ = true;
  } else {
    in_filter_ = std::make_unique<Cp949TerminalInput>(in);
  }
  if (in_filter_) input_ = in_filter_.get();
}

TerminalConsole::~TerminalConsole() = default;
