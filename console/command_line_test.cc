#include "console/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Action = CommandLineAction;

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
    {{"-v"}, Action::kRefuse, "invalid option -- 'v'"},
    {{"-xh"}, Action::kRefuse, "invalid option -- 'x'"},
    {{"--bogus", "--help"}, Action::kRefuse, "unrecognized option '--bogus'"},
    {{"--help=1"},
     Action::kRefuse,
     "option '--help' doesn't allow an argument"},
    {{"--v=2"},
     Action::kRefuse,
     "option '--version' doesn't allow an argument"},
    {{"--="},
     Action::kRefuse,
     "option '--=' is ambiguous; possibilities: '--help' '--version'"},
    {{"foo"}, Action::kRefuse, "unexpected argument 'foo'"},
    {{"-"}, Action::kRefuse, "unexpected argument '-'"},
    {{""}, Action::kRefuse, "unexpected argument ''"},
    {{"foo", "bar"}, Action::kRefuse, "unexpected argument 'foo'"},
    {{"--", "--help"}, Action::kRefuse, "unexpected argument '--help'"},
    {{"foo", "-x"}, Action::kRefuse, "invalid option -- 'x'"},
};

std::string Show(const std::vector<std::string>& arguments) {
  std::string shown = "[";
  for (const std::string& argument : arguments) shown += " '" + argument + "'";
  return shown + " ]";
}

TEST(ParseCommandLineTest, DecidesAsGetoptLongWould) {
  for (const ParseCase& test : kParseCases) {
    const CommandLine parsed = ParseCommandLine(test.arguments);
    EXPECT_EQ(parsed.action, test.action) << Show(test.arguments);
    EXPECT_EQ(parsed.complaint, test.complaint) << Show(test.arguments);
  }
}

struct AnswerCase {
  std::vector<std::string> arguments;
  std::optional<int> status;
  bool writes_out;
  std::string err;
};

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
    std::ostringstream out;
    std::ostringstream err;
    const std::optional<int> status =
        AnswerCommandLine(test.arguments, out, err);
    const std::string shown =
        test.arguments.empty() ? "(none)" : test.arguments[0];
    EXPECT_EQ(status, test.status) << shown;
    EXPECT_EQ(!out.str().empty(), test.writes_out) << shown;
    EXPECT_EQ(err.str(), test.err) << shown;
  }
}

}  // namespace
