// Presentation on Windows. A standard stream that is a console window is
// read and written in UTF-16 (wide_console.h), whatever the code pages,
// standard error included.
// Pipes and files follow the system's ANSI code page: UTF-8 when it is
// 65001 (the "Use Unicode UTF-8" setting), and then bytes that are not
// UTF-8 end the input; the program's CP949 bytes as they are otherwise, as a
// Korean Windows (code page 949) reads them. A script on standard input may
// say otherwise, by its byte-order mark or --encoding (script_input.h), and
// is read from a descriptor in binary mode with the C runtime's text-mode
// rules applied to its text (text_mode_input.h). An MSYS or Cygwin
// pseudo-terminal (mintty, Git Bash) is served as a Linux terminal: UTF-8
// both ways, standard error included, and its input is typed by a person. Which
// stream is a console and the code page are facts found once at start and
// passed in, so every branch can be tested without changing the system's
// settings.
#ifndef PLATFORM_WINDOWS_CONSOLE_STREAMS_H_
#define PLATFORM_WINDOWS_CONSOLE_STREAMS_H_

#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/input_source.h"
#include "platform/script_input.h"
#include "platform/windows/wide_console.h"

/// What the presentation depends on.
struct WindowsFacts {
  bool input_is_console;
  bool output_is_console;
  bool errors_is_console;
  unsigned int ansi_code_page;  ///< GetACP()
  /// Standard input and output on an MSYS or Cygwin pseudo-terminal
  /// (mintty, Git Bash; msys_pty.h): UTF-8, typed by a person.
  bool input_is_pty = false;
  bool output_is_pty = false;
  /// Standard error on such a pseudo-terminal: UTF-8 too.
  bool errors_is_pty = false;
};

/// True when a pipe or a file speaks UTF-8 by `facts`.
bool PipesSpeakUtf8(const WindowsFacts& facts);

/// The standard streams' descriptors, for what is not a console window;
/// `in` is read in binary mode when it is no pseudo-terminal either.
struct PipeStreams {
  InputSource& in;
  std::streambuf& out;
  std::streambuf& err;
};

/// Standard input, output and error as the dialogues see them: CP949 either
/// way.
class ConsoleStreams {
 public:
  /// Reads from `window` or `pipes.in`, writes to `window` or `pipes.out`,
  /// and complains to `error_window` or `pipes.err`, as `facts` say.
  ConsoleStreams(WideConsole& window, WideConsole& error_window,
                 const PipeStreams& pipes, const WindowsFacts& facts);
  ConsoleStreams(const ConsoleStreams&) = delete;
  ConsoleStreams& operator=(const ConsoleStreams&) = delete;
  ~ConsoleStreams();

  InputSource& input() { return *input_; }
  std::streambuf& output() { return *output_; }
  std::streambuf& errors() { return *errors_; }
  /// The console window's output, or null when output is a pipe or a file.
  WideConsoleOutput* window_output() { return window_output_.get(); }
  /// The script on standard input, or null when the input is typed.
  ScriptInput* script() const { return script_; }

 private:
  std::unique_ptr<InputSource> in_filter_;
  std::unique_ptr<WideConsoleOutput> window_output_;
  std::unique_ptr<std::streambuf> pipe_converter_;
  std::unique_ptr<std::streambuf> errors_shown_;
  InputSource* input_;
  std::streambuf* output_;
  std::streambuf* errors_;
  ScriptInput* script_ = nullptr;
};

/// The arguments after the program's name in the wide `command_line`, split
/// by the system's rule (CommandLineToArgvW), as CP949; a character CP949
/// lacks becomes "?".
std::vector<std::string> ArgumentsOf(const wchar_t* command_line);

#endif  // PLATFORM_WINDOWS_CONSOLE_STREAMS_H_
