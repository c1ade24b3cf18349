// The entry point: one register, one console, one run of the menu, unless
// the command line asks for something else. The exit status tells a script
// whether the command line was right, the session's input and output got
// through and, for a script, whether everything it asked for was done; a
// person at a terminal has seen every message, and q gives 0 there.
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console/command_line.h"
#include "console/version.h"
#include "platform/csv_files.h"
#include "platform/descriptor_streams.h"
#include "platform/file_save.h"
#include "platform/message_language.h"
#include "platform/messages.h"
#include "platform/register_files.h"
#include "platform/system_console.h"
#include "platform/system_errors.h"
#include "register/csv_export.h"
#include "register/employee_manager.h"
#include "register/memory_store.h"
#include "register/postgres_connection.h"
#include "register/sql_store.h"
#include "register/sqlite_connection.h"

namespace {

constexpr int kExitFailure = 1;

int Fail(std::ostream& err, Message what, const char* why) {
  err << kProgramName << ": " << Text(what) << ": " << why << '\n';
  return kExitFailure;
}

// Reading never fails with EILSEQ: it is the console's word for bytes that
// are not in the encoding the script is read in, the one the user's system
// names unless the command line or the script's mark named one.
const char* DescribeReadError(const SystemConsole& console, int error) {
  if (error != EILSEQ) return SystemErrorText(error);
  const std::optional<ScriptEncoding> named = console.ScriptNamed();
  if (named == ScriptEncoding::kUtf16) {
    return Text(Message::kNotUtf16);
  }
  if (named == ScriptEncoding::kUtf8) {
    return Text(Message::kNotUtf8Named);
  }
  return console.NotUtf8();
}

// The register on the server the command line names, opened; null, told
// on `err`, when it cannot be. The connection string is not repeated in
// the refusal: it may be one refused for the password it holds.
std::unique_ptr<SqlStore> OpenServerRegister(const CommandLine& command_line,
                                             std::ostream& err) {
  const std::string& conninfo = *command_line.server;
  std::string refusal;
  std::unique_ptr<PostgresConnection> connection =
      PostgresConnection::Open(conninfo, command_line.create, refusal);
  if (!connection) {
    err << kProgramName << ": ";
    PutMessage(err, Message::kCannotOpenServerRegister, {refusal});
    err << '\n';
    return nullptr;
  }
  return std::make_unique<SqlStore>(std::move(connection), conninfo, err,
                                    kProgramName);
}

// The register file the command line names, opened; null, told on `err`,
// when it cannot be.
std::unique_ptr<SqlStore> OpenRegister(const CommandLine& command_line,
                                       const SystemConsole& console,
                                       std::ostream& err) {
  if (command_line.server) return OpenServerRegister(command_line, err);
  const std::string& typed = *command_line.database;
  const std::optional<std::string> name =
      register_files::SystemName(typed, console.FileNames());
  std::string refusal = Text(Message::kInvalidName);
  std::unique_ptr<SqliteConnection> connection;
  if (name)
    connection = SqliteConnection::Open(*name, command_line.create, refusal);
  if (!connection) {
    err << kProgramName << ": ";
    PutMessage(err, Message::kCannotOpenRegister, {typed, refusal});
    err << '\n';
    return nullptr;
  }
  return std::make_unique<SqlStore>(std::move(connection), typed, err,
                                    kProgramName);
}

// The register as CSV on standard output. CSV is UTF-8 whatever the
// locale, so it bypasses the console, which would convert it as CP949.
int ExportRegister(SqlStore& store, std::ostream& err) {
  FdOutput raw(1);
  bool whole = false;
  {
    std::ostream csv(&raw);
    whole = ExportCsv(store, csv, CsvByteOrderMark());
  }
  raw.pubsync();
  if (raw.ErrorNumber() != 0) {
    return Fail(err, Message::kCannotWriteOutput,
                SystemErrorText(raw.ErrorNumber()));
  }
  return whole ? 0 : kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Decided before anything can be told, the command line's complaints
    // among them.
    UseLanguage(UserLanguage());
    const std::unique_ptr<SystemConsole> console = OpenSystemConsole();
    PrepareSaves();
    // Written at once, as standard error always is.
    std::ostream err(&console->errors());
    err << std::unitbuf;
    int read_error = 0;
    bool undone = false;
    std::optional<int> answered;
    {
      std::ostream out(&console->output());
      const CommandLine command_line =
          ParseCommandLine(console->Arguments(argc, argv));
      answered = AnswerCommandLine(command_line, out, err);
      if (command_line.encoding) console->ReadScriptAs(*command_line.encoding);
      std::unique_ptr<SqlStore> kept;
      if (!answered && (command_line.database || command_line.server)) {
        kept = OpenRegister(command_line, *console, err);
        if (!kept) answered = kExitFailure;
      }
      if (!answered && command_line.export_csv) {
        answered = ExportRegister(*kept, err);
      }
      if (!answered) {
        const bool script = !console->input().Interactive();
        MemoryStore memory;
        EmployeeStore& store =
            kept ? *kept : static_cast<EmployeeStore&>(memory);
        if (kept) kept->GroupChanges(script);
        EmployeeManager manager(store, console->input(), out, err,
                                console->FileNames());
        std::ostream questions(&console->questions());
        manager.AskQuestionsOn(questions);
        if (command_line.interactive) manager.AskBeforeLoss();
        // A person reads the report beside the dialogue; a script's output
        // keeps its bytes.
        if (command_line.verbose) {
          manager.ReportSavesOn(console->OutputIsTerminal() ? out : err);
        }
        read_error = manager.Run();
        // The last group of a script's changes is kept now, or told lost.
        const bool lost = kept && (!kept->Finish() || kept->LostChanges());
        undone = (manager.LeftSomethingUndone() || lost) && script;
      }
    }
    const int write_error = console->FinishOutput();
    int status = answered.value_or(0);
    if (read_error != 0) {
      status = Fail(err, Message::kCannotReadInput,
                    DescribeReadError(*console, read_error));
    } else if (undone) {
      status = kExitFailure;
    }
    if (write_error != 0) {
      status =
          Fail(err, Message::kCannotWriteOutput, SystemErrorText(write_error));
    }
    return status;
  } catch (const std::exception& error) {
    // Through the C library's standard error, which needs no memory and no
    // console: std::cerr would cost every start the set-up of the standard
    // streams, which nothing else uses.
    std::fprintf(stderr, "%s: %s\n", kProgramName, error.what());
    return kExitFailure;
  }
}
