// Implemented per platform: platform/{posix,windows}/system_console.cc.
// The one seam between the program and the platform's console: standard
// input and output as this platform presents them to the dialogues, which
// read and write code page 949 whatever the console speaks. What the user's
// system speaks is decided once, when the console opens, and everything else
// that meets the system's text (the command line, file names) asks here.
#ifndef PLATFORM_SYSTEM_CONSOLE_H_
#define PLATFORM_SYSTEM_CONSOLE_H_

#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/input_source.h"
#include "platform/name_spelling.h"
#include "platform/script_encoding.h"

/// The process's standard input and output, ready for the dialogues.
class SystemConsole {
 public:
  virtual ~SystemConsole() = default;
  /// Where the answers come from.
  virtual InputSource& input() = 0;
  /// Where every text of the program goes.
  virtual std::streambuf& output() = 0;
  /// Where the program's complaints go: standard error, shown as a
  /// terminal or a console window shows text.
  virtual std::streambuf& errors() = 0;
  /// Where a question only a person answers is shown: the output, unless
  /// the answers are typed at a terminal or console window and the output
  /// goes elsewhere (a file); then that terminal itself, so the question is
  /// seen and never lands in the file.
  virtual std::streambuf& questions() = 0;
  /// True when standard output is a terminal or a console window, where a
  /// person reads it.
  virtual bool OutputIsTerminal() const = 0;
  /// Writes out whatever output is still held; gives the system's error
  /// number of the first write to standard output that failed, or 0.
  virtual int FinishOutput() = 0;
  /// The arguments that follow the program's name, as CP949; `argc` and
  /// `argv` are main()'s.
  virtual std::vector<std::string> Arguments(int argc,
                                             const char* const* argv) const = 0;
  /// How file names are spelled here.
  virtual NameSpelling FileNames() const = 0;
  /// Why reading stopped with EILSEQ, the input's word for bytes that are
  /// not UTF-8 where scripts speak it, with how to run a CP949 script here.
  virtual const char* NotUtf8() const = 0;
  /// Reads a script (standard input that is a pipe or a file) as
  /// `encoding`, whatever its byte-order mark and the system say; typed
  /// input is read as its terminal or console window speaks. To be said
  /// before the first read.
  virtual void ReadScriptAs(ScriptEncoding encoding) = 0;
  /// The encoding the command line or, once reading began, the script's
  /// byte-order mark named; none when neither did or the input is typed.
  virtual std::optional<ScriptEncoding> ScriptNamed() const = 0;
};

/// Sets up this platform's console for the process's standard streams.
std::unique_ptr<SystemConsole> OpenSystemConsole();

#endif  // PLATFORM_SYSTEM_CONSOLE_H_
