#include "platform/utf8_streams.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "input/console_input.h"
#include "tests/support/scripted_source.h"

namespace {

// "홍" is C8 AB in CP949 and ED 99 8D in UTF-8; "가" B0 A1 and EA B0 80.
constexpr char kHongCp949[] = "\xC8\xAB";
constexpr char kHongUtf8[] = "\xED\x99\x8D";

TEST(Utf8ValidPrefixTest, WholeValidCharactersOnly) {
  const struct {
    std::string bytes;
    std::size_t valid;
    bool invalid;
  } cases[] = {
      {"ab\n", 3, false},
      {"\xEA\xB0\x80\xF0\x9F\x98\x80", 7, false},  // 가, an emoji
      {"a\xEA\xB0", 1, false},                     // may still be finished
      {"a\xF4\x8F\xBF", 1, false},
      {"a\xEA\x41", 1, true},     // cut short by an ASCII byte
      {"a\x80", 1, true},         // a lone continuation byte
      {"\xC0\x80", 0, true},      // overlong NUL
      {"\xC1\xBF", 0, true},      // overlong
      {"\xE0\x80\x80", 0, true},  // overlong
      {"\xED\xA0\x80", 0, true},  // a surrogate
      {"\xF0\x80\x80\x80", 0, true},
      {"\xF4\x90\x80\x80", 0, true},  // past U+10FFFF
      {"\xF5", 0, true},
      {"\xFF", 0, true},
      {"\xB0\xA1\n", 0, true},  // CP949 "가"
  };
  // Each alone, and after a run of ASCII long enough to be passed over by
  // whole words.
  for (const std::string lead_in : {"", "0123456789"}) {
    for (const auto& c : cases) {
      bool invalid = !c.invalid;
      EXPECT_EQ(utf8::ValidPrefix(lead_in + c.bytes, invalid),
                lead_in.size() + c.valid)
          << lead_in << c.bytes;
      EXPECT_EQ(invalid, c.invalid) << lead_in << c.bytes;
    }
  }
}

TEST(Utf8ToCp949Test, WholeTextWithQuestionMarks) {
  EXPECT_EQ(utf8::ToCp949("\xEA\xB0\x80-a"), "가-a");
  EXPECT_EQ(utf8::ToCp949("\xF0\x9F\x98\x80\xFF\xEA\xB0"), "???");
  EXPECT_EQ(utf8::ToCp949(""), "");
}

struct ScriptCase {
  std::string typed;
  std::string read;
  InputStop stop;
};

TEST(Utf8ScriptInputTest, ReadsUtf8AsCp949AndStopsAtBadBytes) {
  const std::string bom = "\xEF\xBB\xBF";
  const ScriptCase cases[] = {
      {"1\n\xEA\xB0\x80\n", "1\n\xB0\xA1\n", InputStop::kEnd},
      {bom + "4\nq\n", "4\nq\n", InputStop::kEnd},
      {bom, "", InputStop::kEnd},
      {"\xEF\xBB", "", InputStop::kError},          // half a mark is not UTF-8
      {"a" + bom + "\n", "a?\n", InputStop::kEnd},  // only at the start
      {"\xF0\x9F\x98\x80!\n", "?!\n", InputStop::kEnd},  // CP949 lacks it
      {"\xEA\xB0\x80\r\n", "\xB0\xA1\r\n", InputStop::kEnd},
      {"q", "q", InputStop::kEnd},
      {"", "", InputStop::kEnd},
      // CP949 piped by mistake: the lines before it are read, its own not.
      {"1\n2\n\xB0\xA1\n3\n", "1\n2\n", InputStop::kError},
      {"1\nab\xFF", "1\n", InputStop::kError},
      {"\xB0\xA1\n", "", InputStop::kError},
      {"1\n\xEA\xB0", "1\n", InputStop::kError},  // cut short by the end
  };
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
    for (const ScriptCase& c : cases) {
      ScriptedSource pipe({{c.typed, InputStop::kEnd}}, piece, false);
      Utf8ScriptInput input(pipe);
      EXPECT_EQ(ReadAll(input), c.read) << c.typed << " in pieces of " << piece;
      EXPECT_EQ(input.WhyStopped(), c.stop) << c.typed;
      EXPECT_EQ(input.ErrorNumber(), c.stop == InputStop::kError ? EILSEQ : 0)
          << c.typed;
      EXPECT_FALSE(input.Interactive());
    }
  }
}

// A line longer than what is held is passed on as far as it is valid; the
// source's own error is passed on as it is.
// The reader of answers learns which lines of a script had a character put
// in as "?", so a file name with one is refused as at a terminal; a "?" in
// the script is not one.
TEST(Utf8ScriptInputTest, TellsTheLinesWithAReplacedCharacter) {
  const std::string script =
      "caf\xC3\xA9.txt\nplain?.txt\n\xF0\x9F\x98\x80\nlast\n";
  const struct {
    const char* line;
    bool replaced;
  } lines[] = {
      {"caf?.txt", true}, {"plain?.txt", false}, {"?", true}, {"last", false}};
  for (const std::size_t piece : {1, 5, 4096}) {
    ScriptedSource pipe({{script, InputStop::kEnd}}, piece, false);
    Utf8ScriptInput source(pipe);
    std::ostringstream screen;
    ConsoleInput input(source, screen);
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

TEST(Utf8ScriptInputTest, LongLinesAndTheSourcesError) {
  const std::string long_line(20000, 'a');
  ScriptedSource pipe({{long_line + "\xFF\n", InputStop::kEnd}}, 4096, false);
  Utf8ScriptInput input(pipe);
  const std::string read = ReadAll(input);
  EXPECT_GT(read.size(), 10000U);
  EXPECT_EQ(read, long_line.substr(0, read.size()));
  EXPECT_EQ(input.WhyStopped(), InputStop::kError);

  std::string hangul;
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    hangul += kHongUtf8;
    expected += kHongCp949;
  }
  ScriptedSource failing({{hangul + "\n1\n", InputStop::kError}}, 4000, false);
  Utf8ScriptInput read_back(failing);
  EXPECT_EQ(ReadAll(read_back), expected + "\n1\n");
  EXPECT_EQ(read_back.WhyStopped(), InputStop::kError);
  EXPECT_EQ(read_back.ErrorNumber(), 5);  // the source's
}

TEST(Utf8OutputTest, ConvertsWhatIsWritten) {
  const struct {
    std::string written;
    std::string shown;
  } cases[] = {
      {"홍길동 ok\n", "\xED\x99\x8D\xEA\xB8\xB8\xEB\x8F\x99 ok\n"},
      // The lone first byte the invalid-choice message echoes.
      {"-> \xB0\n", "-> ?\n"},
      {"\xFF"
       "a",
       "?a"},
      {"\xB0", "?"},  // still incomplete when the output ends
  };
  for (const auto& c : cases) {
    std::stringbuf screen;
    {
      Utf8Output converter(screen);
      std::ostream out(&converter);
      out << c.written << std::flush;
    }
    EXPECT_EQ(screen.str(), c.shown) << c.written;
  }
}

TEST(Utf8OutputTest, CharacterSplitAcrossFlushesAndBuffers) {
  std::stringbuf screen;
  Utf8Output converter(screen);
  std::ostream out(&converter);
  out << kHongCp949[0] << std::flush;
  EXPECT_EQ(screen.str(), "");  // half a character is held back
  out << kHongCp949[1] << std::flush;
  EXPECT_EQ(screen.str(), kHongUtf8);

  // An odd number of ASCII bytes puts a syllable across every 4096-byte edge.
  std::string many(4095, 'a');
  for (int i = 0; i < 3000; ++i) many += kHongCp949;
  screen.str("");
  out.write(many.data(), static_cast<std::streamsize>(many.size()));
  out << std::flush;
  std::string expected(4095, 'a');
  for (int i = 0; i < 3000; ++i) expected += kHongUtf8;
  EXPECT_EQ(screen.str(), expected);
}

}  // namespace
