/*
 * Runs ParseCommandLine and AnswerCommandLine over tables of argument lists, which leave out the
 * program's name as the functions expect. Separate tables cover the register named, the two
 * switches, the script's encoding and the verdicts with their complaint texts; a last one checks
 * which stream an answer goes to and the exit status. The checks are EXPECTs that print the row's
 * arguments, so one failing row is identified and the others still run. The expected complaints
 * are in English, so the tests need the messages in that language.
 */
#include "console/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Action = CommandLineAction;

// The complaint is compared for every row, so it is "" wherever the action is not kRefuse.
struct ParseCase {
  std::vector<std::string> arguments;
  Action action;
  std::string complaint;
};

// getopt_long's verdicts for the same arguments, complaint texts included.
const ParseCase kParseCases[] = {
    {{}, Action::kRunSession, ""},
    {{"--"}, Action::kRunSession, ""},
    {{"-h"}, Action::kShowHelp, ""},
    {{"--help"}, Action::kShowHelp, ""},
    {{"--he"}, Action::kShowHelp, ""},
    {{"--h"}, Action::kShowHelp, ""},
    {{"-V"}, Action::kShowVersion, ""},
    {{"--version"}, Action::kShowVersion, ""},
    {{"--vers"}, Action::kShowVersion, ""},
    {{"-hV"}, Action::kShowHelp, ""},
    {{"-Vh"}, Action::kShowVersion, ""},
    {{"-hx"}, Action::kShowHelp, ""},
    {{"foo", "--help"}, Action::kShowHelp, ""},
    {{"--version", "--bogus"}, Action::kShowVersion, ""},
    {{"--bogus"}, Action::kRefuse, "unrecognized option '--bogus'"},
    {{"--bogus=1"}, Action::kRefuse, "unrecognized option '--bogus=1'"},
    {{"---x"}, Action::kRefuse, "unrecognized option '---x'"},
    {{"--helpx"}, Action::kRefuse, "unrecognized option '--helpx'"},
    {{"-x"}, Action::kRefuse, "invalid option -- 'x'"},
    {{"-q"}, Action::kRefuse, "invalid option -- 'q'"},
    {{"-ivx"}, Action::kRefuse, "invalid option -- 'x'"},
    {{"-ivh"}, Action::kShowHelp, ""},
    {{"-xh"}, Action::kRefuse, "invalid option -- 'x'"},
    {{"--bogus", "--help"}, Action::kRefuse, "unrecognized option '--bogus'"},
    {{"--help=1"},
     Action::kRefuse,
     "option '--help' doesn't allow an argument"},
    {{"--vers=2"},
     Action::kRefuse,
     "option '--version' doesn't allow an argument"},
    {{"--v"},
     Action::kRefuse,
     "option '--v' is ambiguous; possibilities: '--version' '--verbose'"},
    {{"--verbose=1"},
     Action::kRefuse,
     "option '--verbose' doesn't allow an argument"},
    {{"--="},
     Action::kRefuse,
     "option '--=' is ambiguous; possibilities: '--help' '--version' "
     "'--database' '--server' '--create' '--export' '--encoding' "
     "'--interactive' '--verbose'"},
    {{"--e=utf-8"},
     Action::kRefuse,
     "option '--e=utf-8' is ambiguous; possibilities: '--export' "
     "'--encoding'"},
    {{"--encoding=latin1"},
     Action::kRefuse,
     "invalid argument 'latin1' for '--encoding' (one of 'cp949', 'utf-8', "
     "'utf-16')"},
    {{"--encoding="},
     Action::kRefuse,
     "invalid argument '' for '--encoding' (one of 'cp949', 'utf-8', "
     "'utf-16')"},
    {{"--encoding"},
     Action::kRefuse,
     "option '--encoding' requires an argument"},
    {{"--server=dbname=x", "reg.db"},
     Action::kRefuse,
     "a register file and '--server' do not go together"},
    {{"--server"}, Action::kRefuse, "option '--server' requires an argument"},
    {{"--export=csv"},
     Action::kRefuse,
     "option '--export' needs a register file (-d FILE)"},
    {{"--export=xml", "reg.db"},
     Action::kRefuse,
     "invalid argument 'xml' for '--export' (the one format is 'csv')"},
    {{"--export", "csv", "--create", "reg.db"},
     Action::kRefuse,
     "options '--export' and '--create' do not go together"},
    {{"--c=1"}, Action::kRefuse, "option '--create' doesn't allow an argument"},
    {{"-d"}, Action::kRefuse, "option requires an argument -- 'd'"},
    {{"--database"},
     Action::kRefuse,
     "option '--database' requires an argument"},
    {{"--create"},
     Action::kRefuse,
     "option '--create' needs a register file (-d FILE)"},
    {{"foo", "bar"},
     Action::kRefuse,
     "more than one register file: 'foo' and 'bar'"},
    {{"-d", "foo", "--database=bar"},
     Action::kRefuse,
     "more than one register file: 'foo' and 'bar'"},
    {{"-d", "-h"}, Action::kRunSession, ""},
    {{"-d", "foo", "-x"}, Action::kRefuse, "invalid option -- 'x'"},
    {{"foo", "-x"}, Action::kRefuse, "invalid option -- 'x'"},
};

// Quotes each argument so that an empty one can be seen in a failure: {""} is shown as "[ '' ]",
// while no arguments at all give "[ ]".
std::string Show(const std::vector<std::string>& arguments) {
  std::string shown = "[";
  for (const std::string& argument : arguments) shown += " '" + argument + "'";
  return shown + " ]";
}

// The register file: from -d, --database or the one operand, as typed.
TEST(ParseCommandLineTest, NamesTheRegisterFile) {
  // An optional, because an empty file name differs from none: "" and "--database=" must give a
  // filled optional holding "", and no arguments must give std::nullopt. The rows with "--" and
  // with "-d" "-h" check that a name that looks like an option is still taken as a file.
  const struct {
    std::vector<std::string> arguments;
    std::optional<std::string> database;
    bool create;
  } cases[] = {
      {{}, std::nullopt, false},
      {{"foo"}, "foo", false},
      {{"-"}, "-", false},
      {{""}, "", false},
      {{"--", "--help"}, "--help", false},
      {{"-d", "foo"}, "foo", false},
      {{"-dfoo"}, "foo", false},
      {{"-d", "-h"}, "-h", false},
      {{"--database=foo", "--create"}, "foo", true},
      {{"--data", "foo", "--cr"}, "foo", true},
      {{"--create", "사원.db"}, "사원.db", true},
      {{"--database="}, "", false},
  };
  // Each line that asks for the export also names a register; without one the parse is refused,
  // and the refused result leaves export_csv false.
  EXPECT_TRUE(ParseCommandLine({"--export=csv", "reg.db"}).export_csv);
  EXPECT_TRUE(ParseCommandLine({"--exp", "csv", "-d", "reg.db"}).export_csv);
  EXPECT_FALSE(ParseCommandLine({"reg.db"}).export_csv);
  // A server's register, as the connection string was typed.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{
           {"--server=host=h dbname=d", "--create"},
           {"--se", "host=h dbname=d", "--export=csv"}}) {
    // The value has '=' signs of its own, so the attached form fails if the option is split
    // anywhere but at the first one. "--se" is enough for the other form, as no other long option
    // starts that way.
    const CommandLine parsed = ParseCommandLine(arguments);
    EXPECT_EQ(parsed.action, Action::kRunSession) << Show(arguments);
    EXPECT_EQ(parsed.server, "host=h dbname=d") << Show(arguments);
    // A server must not count as a file as well, since the two together are refused.
    EXPECT_FALSE(parsed.database) << Show(arguments);
  }
  for (const auto& c : cases) {
    const CommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.action, Action::kRunSession) << Show(c.arguments);
    EXPECT_EQ(parsed.database, c.database) << Show(c.arguments);
    EXPECT_EQ(parsed.create, c.create) << Show(c.arguments);
  }
}

// -i and -v, alone, clustered with each other or with -d, or long and
// shortened.
TEST(ParseCommandLineTest, NotesInteractiveAndVerbose) {
  struct Case {
    std::vector<std::string> arguments;
    bool interactive;
    bool verbose;
    std::optional<std::string> database;
  };
  // "-vidfoo" sets both switches before 'd' takes the rest, while "-id" ends in 'd' and so takes
  // the next argument. After "--", "-i" is a file name and must leave the switch off.
  const Case cases[] = {
      {{}, false, false, std::nullopt},
      {{"-i"}, true, false, std::nullopt},
      {{"-v"}, false, true, std::nullopt},
      {{"-iv"}, true, true, std::nullopt},
      {{"-vidfoo"}, true, true, "foo"},
      {{"-id", "foo"}, true, false, "foo"},
      {{"--interactive", "--verbose"}, true, true, std::nullopt},
      {{"--inter", "--verb", "foo"}, true, true, "foo"},
      {{"--", "-i"}, false, false, "-i"},
  };
  for (const Case& c : cases) {
    const CommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.action, Action::kRunSession) << Show(c.arguments);
    EXPECT_EQ(parsed.interactive, c.interactive) << Show(c.arguments);
    EXPECT_EQ(parsed.verbose, c.verbose) << Show(c.arguments);
    EXPECT_EQ(parsed.database, c.database) << Show(c.arguments);
  }
}

// The encoding of a script, by any of its names in any case; the last
// one given counts, as with the other options.
TEST(ParseCommandLineTest, NotesTheScriptsEncoding) {
  // The spellings with and without the hyphen lead to the same encoding. "--enc" is accepted
  // because only one option begins so, whereas "--e" would also fit export. In the last row the
  // second option replaces the first, unlike a second register file, which is refused.
  const struct {
    std::vector<std::string> arguments;
    std::optional<ScriptEncoding> encoding;
  } cases[] = {
      {{}, std::nullopt},
      {{"--encoding=cp949"}, ScriptEncoding::kCp949},
      {{"--encoding=CP949"}, ScriptEncoding::kCp949},
      {{"--encoding", "utf-8"}, ScriptEncoding::kUtf8},
      {{"--enc=UTF8"}, ScriptEncoding::kUtf8},
      {{"--encoding=Utf-16", "foo"}, ScriptEncoding::kUtf16},
      {{"--encoding=utf16"}, ScriptEncoding::kUtf16},
      {{"--encoding=utf-8", "--encoding=cp949"}, ScriptEncoding::kCp949},
  };
  for (const auto& c : cases) {
    const CommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.action, Action::kRunSession) << Show(c.arguments);
    EXPECT_EQ(parsed.encoding, c.encoding) << Show(c.arguments);
  }
}

// Compares the complaint as well as the action, so a changed wording, a different order of the
// possibilities or a complaint left on an accepted line fails too.
TEST(ParseCommandLineTest, DecidesAsGetoptLongWould) {
  for (const ParseCase& test : kParseCases) {
    const CommandLine parsed = ParseCommandLine(test.arguments);
    EXPECT_EQ(parsed.action, test.action) << Show(test.arguments);
    EXPECT_EQ(parsed.complaint, test.complaint) << Show(test.arguments);
  }
}

// For standard output only whether something was written is checked, so the help and the version
// can change freely; the error text must match to the last character, its final newline included.
struct AnswerCase {
  std::vector<std::string> arguments;
  std::optional<int> status;
  bool writes_out;
  std::string err;
};

// The first row is the session case: no status, and nothing written to either stream, since the
// caller goes on to start the session.
const AnswerCase kAnswerCases[] = {
    {{}, std::nullopt, false, ""},
    {{"--version"}, 0, true, ""},
    {{"-h"}, 0, true, ""},
    {{"-x"},
     2,
     false,
     "employee-manager: invalid option -- 'x'\n"
     "Try 'employee-manager --help' for more information.\n"},
};

TEST(AnswerCommandLineTest, WritesWhereEachAnswerBelongs) {
  for (const AnswerCase& test : kAnswerCases) {
    // Fresh streams for each row, or the output of one answer would be counted in the next.
    std::ostringstream out;
    std::ostringstream err;
    // Takes the overload for raw arguments, so that parsing and answering are tested together.
    const std::optional<int> status =
        AnswerCommandLine(test.arguments, out, err);
    // The row without arguments has no element 0 to read, so it gets a label of its own.
    const std::string shown =
        test.arguments.empty() ? "(none)" : test.arguments[0];
    EXPECT_EQ(status, test.status) << shown;
    EXPECT_EQ(!out.str().empty(), test.writes_out) << shown;
    EXPECT_EQ(err.str(), test.err) << shown;
  }
}

}  // namespace
