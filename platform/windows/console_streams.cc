/*
 * Picks what carries CP949 between the dialogues and each standard stream. The constructor points
 * at the raw pipe streams first, then redirects a pointer wherever the facts call for a console or
 * UTF-8 converter. Those converters are owned here but work over the streams passed in, which must
 * outlive this object.
 */
#include "platform/windows/console_streams.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "platform/utf8_streams.h"
#include "platform/windows/text_mode_input.h"
#include "platform/windows/wide_text.h"

namespace {

constexpr unsigned int kUtf8CodePage = 65001;

// What a person types at an MSYS or Cygwin pseudo-terminal: UTF-8, read as
// a script's is.
class PtyInput : public Utf8ScriptInput {
 public:
  using Utf8ScriptInput::Utf8ScriptInput;
  bool Interactive() const override { return true; }
};

// A script, with the C runtime's text-mode rules over its text.
class WindowsScriptInput : public ScriptInput {
 public:
  using ScriptInput::ScriptInput;

 protected:
  std::unique_ptr<InputSource> TextRules(InputSource& text) override {
    return std::make_unique<TextModeInput>(text);
  }
};

}  // namespace

bool PipesSpeakUtf8(const WindowsFacts& facts) {
  return facts.ansi_code_page == kUtf8CodePage;
}

ConsoleStreams::ConsoleStreams(WideConsole& window, WideConsole& error_window,
                               const PipeStreams& pipes,
                               const WindowsFacts& facts)
    : input_(&pipes.in), output_(&pipes.out), errors_(&pipes.err) {
  if (facts.input_is_console) {
    in_filter_ = std::make_unique<WideConsoleInput>(window);
  } else if (facts.input_is_pty) {
    in_filter_ = std::make_unique<PtyInput>(pipes.in);
  } else {
    auto script =
        std::make_unique<WindowsScriptInput>(pipes.in, PipesSpeakUtf8(facts));
    // Taken before the move empties `script`; in_filter_ then owns the object, so script_ stays
    // valid as long as it does.
    script_ = script.get();
    in_filter_ = std::move(script);
  }
  if (in_filter_) input_ = in_filter_.get();
  // With code page 949 and a plain pipe neither branch runs, and the bytes reach pipes.out
  // unchanged.
  if (facts.output_is_console) {
    window_output_ = std::make_unique<WideConsoleOutput>(window);
    output_ = window_output_.get();
  } else if (facts.output_is_pty || PipesSpeakUtf8(facts)) {
    pipe_converter_ = std::make_unique<Utf8Output>(pipes.out);
    output_ = pipe_converter_.get();
  }
  if (facts.errors_is_console) {
    errors_shown_ = std::make_unique<WideConsoleOutput>(error_window);
    errors_ = errors_shown_.get();
  } else if (facts.errors_is_pty || PipesSpeakUtf8(facts)) {
    errors_shown_ = std::make_unique<Utf8Output>(pipes.err);
    errors_ = errors_shown_.get();
  }
}

// Destroying a Utf8Output finishes it: a lead byte still held goes out as "?" and the pipe is
// flushed.
ConsoleStreams::~ConsoleStreams() = default;

std::vector<std::string> ArgumentsOf(const wchar_t* command_line) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** const split = CommandLineToArgvW(command_line, &count);
  // A failed split looks the same as no arguments.
  if (split == nullptr) return arguments;
  // Entry 0 is the program's name, so a count of 3 gives two arguments.
  for (int i = 1; i < count; ++i) {
    arguments.push_back(wide_text::ToCp949(split[i]));
  }
  // The array and its strings are one block, freed by this single call.
  LocalFree(split);
  return arguments;
}
