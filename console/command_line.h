// The program's command line, read in the conventions of GNU programs:
// -h/--help and -V/--version, long options abbreviated to any unambiguous
// prefix, short options clustered, "--" ending the options, and the messages
// getopt_long gives for everything else. With no argument the interactive
// session starts exactly as it always has, on a register of its own that
// ends with the run; -d FILE (--database=FILE), or one argument that is no
// option, works on the register kept in FILE instead, and --server=CONNINFO
// on the one a PostgreSQL server keeps; --encoding=NAME says how a script
// on standard input is encoded.
#ifndef CONSOLE_COMMAND_LINE_H_
#define CONSOLE_COMMAND_LINE_H_

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/script_encoding.h"

/// What the command line asks the program to do.
enum class CommandLineAction { kRunSession, kShowHelp, kShowVersion, kRefuse };

/// The command line as read: an action and, to refuse, the reason.
struct CommandLine {
  CommandLineAction action = CommandLineAction::kRunSession;
  /// For kRefuse, the complaint without the program's name, in the
  /// language of the messages, e.g. "invalid option -- 'x'".
  std::string complaint;
  /// The register file to work on, as typed (CP949); empty for none.
  std::optional<std::string> database;
  /// The PostgreSQL server's register to work on, as a libpq connection
  /// string or URI (--server=CONNINFO); empty for none.
  std::optional<std::string> server;
  /// Whether a missing register file is made (--create), or a server's
  /// missing tables.
  bool create = false;
  /// Whether the register is written as CSV instead of a session
  /// (--export=csv).
  bool export_csv = false;
  /// Whether a person at a terminal is asked before a save replaces a file
  /// or an employee is deleted (-i, --interactive).
  bool interactive = false;
  /// Whether each save tells where it went (-v, --verbose).
  bool verbose = false;
  /// How a script on standard input is encoded (--encoding=NAME); none for
  /// its byte-order mark, else the system, to say.
  std::optional<ScriptEncoding> encoding;
};

/// Reads the arguments that follow the program's name. Options are taken in
/// order and the first that asks for help, the version or is wrong decides;
/// an operand is refused only when no option decided.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

/// Carries out `command_line` when it asks for anything but the session:
/// the help (Korean, CP949, on `out`, which presents it as the dialogues
/// are), the version on `out`, or a complaint on `err`. Returns the exit
/// status then (whether `out` got through is the console's to tell),
/// nothing when the session is to start.
std::optional<int> AnswerCommandLine(const CommandLine& command_line,
                                     std::ostream& out, std::ostream& err);

/// The same for `arguments` (those after the program's name, as CP949).
std::optional<int> AnswerCommandLine(const std::vector<std::string>& arguments,
                                     std::ostream& out, std::ostream& err);

#endif  // CONSOLE_COMMAND_LINE_H_
