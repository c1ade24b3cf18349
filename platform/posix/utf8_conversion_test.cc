#include "platform/posix/utf8_conversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "input/console_input.h"
#include "tests/support/scripted_source.h"

namespace {

// "홍" is C8 AB in CP949 and ED 99 8D in UTF-8.
constexpr char kHongCp949[] = "\xC8\xAB";
constexpr char kHongUtf8[] = "\xED\x99\x8D";

TEST(Utf8ToCp949Test, ConvertsEachLine) {
  const struct {
    std::string typed;
    std::string read;
  } cases[] = {
      {"\xED\x99\x8D\xEA\xB8\xB8\xEB\x8F\x99\n2\n", "홍길동\n2\n"},
      {"a\xF0\x9F\x98\x80"
       "b\n",
       "a?b\n"},                                  // an emoji has no CP949 form
      {"\xC3\xA9\n", "?\n"},                      // nor has é
      {"\xFF\xED\x99\x8D\n", "?\xC8\xAB\n"},      // broken UTF-8
      {"\xED\x99\n\xED\x99\x8D", "?\n\xC8\xAB"},  // cut at a line end
      {"a\xED\x99", "a?"},                        // cut by the end of input
      {"", ""},
  };
  for (const auto& c : cases) {
    std::stringbuf typed(c.typed);
    StreamInput keyboard(typed);
    Utf8ToCp949Buf converter(keyboard);
    EXPECT_EQ(ReadAll(converter), c.read) << c.typed;
  }
}

// Each read brings a piece of the line; a character split between two
// pieces is converted whole, however long the line is.
TEST(Utf8ToCp949Test, ConvertsALongLineInPieces) {
  std::string typed;
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    typed += i % 3 == 0 ? "a" : kHongUtf8;
    expected += i % 3 == 0 ? "a" : kHongCp949;
  }
  typed += "\n";
  expected += "\n";
  for (const std::size_t piece : {1, 2, 7, 4096}) {
    ScriptedSource keyboard({{typed, InputStop::kEnd}}, piece);
    Utf8ToCp949Buf converter(keyboard);
    EXPECT_EQ(ReadAll(converter), expected) << "pieces of " << piece;
  }
}

// A cancel or an interrupt drops a character it cut short; reading then goes
// on with what is typed next.
TEST(Utf8ToCp949Test, AStopDropsTheCharacterItCut) {
  for (const InputStop stop :
       {InputStop::kCancelled, InputStop::kInterrupted}) {
    ScriptedSource keyboard({{"a\xED\x99", stop}, {"b\n", InputStop::kEnd}});
    Utf8ToCp949Buf converter(keyboard);
    EXPECT_EQ(ReadAll(converter), "a");
    EXPECT_EQ(converter.WhyStopped(), stop);
    converter.Resume();
    EXPECT_EQ(ReadAll(converter), "b\n");
    EXPECT_EQ(converter.WhyStopped(), InputStop::kEnd);
  }
}

}  // namespace

// The reader of answers learns which typed lines had a character put in as
// "?", whatever pieces the input came in: a typed "?" is not one.
TEST(Utf8ToCp949Test, TellsTheLinesWithAReplacedCharacter) {
  const std::string typed =
      "caf\xC3\xA9.txt\nplain?.txt\n\xF0\x9F\x98\x80\nlast\n";
  const struct {
    const char* line;
    bool replaced;
  } lines[] = {
      {"caf?.txt", true}, {"plain?.txt", false}, {"?", true}, {"last", false}};
  for (const std::size_t piece : {1, 3, 4096}) {
    ScriptedSource keyboard({{typed, InputStop::kEnd}}, piece);
    Utf8ToCp949Buf converter(keyboard);
    std::ostringstream screen;
    ConsoleInput input(converter, screen);
    for (const auto& expected : lines) {
      const std::optional<String> line =
          input.ReadLine(30, Question::kFileName);
      ASSERT_TRUE(line) << piece;
      EXPECT_STREQ(line->CStr(), expected.line) << piece;
      EXPECT_EQ(input.LineHadReplacement(), expected.replaced)
          << expected.line << " in pieces of " << piece;
    }
  }
}
