/*
 * Checks mark detection alone, then whole scripts run through ScriptInput from a scripted source.
 * One table pairs the bytes, the system's default and the option with the text read, the way
 * reading stopped and the encoding named; it is run with several piece sizes, so that marks and
 * characters fall across reads. The remaining tests check that nothing is read too early and that
 * ConsoleInput can tell which lines had a character replaced.
 */
#include "platform/script_input.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <sstream>
#include <string>

#include "input/console_input.h"
#include "tests/support/byte_texts.h"
#include "tests/support/scripted_source.h"

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
// "가" is B0 A1 in CP949, EA B0 80 in UTF-8 and AC00 in UTF-16.
constexpr char kGaUtf8[] = "\xEA\xB0\x80";

TEST(MarkAtTest, TheMarkOrNoneOnceTheFirstBytesTell) {
  // The same two bytes EF BB appear with both values of `ended`, since that flag alone changes
  // their answer. The "1" after the full mark needs a literal of its own, because a hex escape
  // runs on over any hex digit that follows; "x" is not one and can follow directly.
  const struct {
    std::string head;
    bool ended;
    std::optional<ByteOrderMark> mark;
  } cases[] = {
      {"", false, std::nullopt},
      {"", true, ByteOrderMark::kNone},
      {"\xEF", false, std::nullopt},
      {"\xEF\xBB", false, std::nullopt},
      {"\xEF\xBB", true, ByteOrderMark::kNone},
      {"\xEF\xBB\xBF", false, ByteOrderMark::kUtf8},
      {"\xEF\xBB\xBF"
       "1",
       true, ByteOrderMark::kUtf8},
      {"\xEF\xBBx", false, ByteOrderMark::kNone},
      {"\xFF", false, std::nullopt},
      {"\xFF\xFE", false, ByteOrderMark::kUtf16Le},
      {"\xFE", true, ByteOrderMark::kNone},
      {"\xFE\xFF", false, ByteOrderMark::kUtf16Be},
      {"\xFF\xFF", false, ByteOrderMark::kNone},
      {"\xB0\xA1", false, ByteOrderMark::kNone},  // CP949 "가"
      {"1", false, ByteOrderMark::kNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MarkAt(c.head, c.ended), c.mark)
        << testing::PrintToString(c.head) << (c.ended ? " ended" : "");
  }
}

// One script and what must come of it. `option` goes to ReadAs() when set. `named` stays empty
// when the system's default decides, even if that default is UTF-8.
struct ScriptCase {
  std::string typed;
  bool utf8_by_system;
  std::optional<ScriptEncoding> option;
  // On an error this is the text before the line at fault: "1\n2" followed by a lone surrogate
  // gives "1\n", without the 2.
  std::string read;
  InputStop stop;
  std::optional<ScriptEncoding> named;  // once read
};

TEST(ScriptInputTest, ReadsAsTheOptionTheMarkOrTheSystemSays) {
  // The flag of Utf16() is true for big-endian and must agree with the mark put in front by hand.
  // Cases without a mark call Utf16() directly.
  const std::string utf16le = "\xFF\xFE" + Utf16(u"1\n가\n", false);
  const std::string utf16be = "\xFE\xFF" + Utf16(u"1\n가\n", true);
  const std::string utf8 = std::string(kGaUtf8) + "\n";
  constexpr auto kCp949 = ScriptEncoding::kCp949;
  constexpr auto kUtf8 = ScriptEncoding::kUtf8;
  constexpr auto kUtf16 = ScriptEncoding::kUtf16;
  // A plain "가" here is its CP949 bytes B0 A1. It therefore serves as the expected text, and also
  // as broken input when a script is read as UTF-8.
  const ScriptCase cases[] = {
      // No mark and no option: as the system says, exactly as ever.
      {"1\n가\n", false, std::nullopt, "1\n가\n", InputStop::kEnd,
       std::nullopt},
      {utf8, false, std::nullopt, utf8, InputStop::kEnd, std::nullopt},
      {utf8, true, std::nullopt, "가\n", InputStop::kEnd, std::nullopt},
      {"가\n", true, std::nullopt, "", InputStop::kError, std::nullopt},
      {"\xEF\xBB", false, std::nullopt, "\xEF\xBB", InputStop::kEnd,
       std::nullopt},
      {"\xFE", false, std::nullopt, "\xFE", InputStop::kEnd, std::nullopt},
      {"", false, std::nullopt, "", InputStop::kEnd, std::nullopt},
      // A mark, whatever the system.
      {kUtf8Mark + utf8, false, std::nullopt, "가\n", InputStop::kEnd, kUtf8},
      {utf16le, false, std::nullopt, "1\n가\n", InputStop::kEnd, kUtf16},
      {utf16be, false, std::nullopt, "1\n가\n", InputStop::kEnd, kUtf16},
      {utf16le, true, std::nullopt, "1\n가\n", InputStop::kEnd, kUtf16},
      {"\xFF\xFE" + Utf16(u"1\n2\xD800\n", false), false, std::nullopt, "1\n",
       InputStop::kError, kUtf16},
      {kUtf8Mark + std::string("1\n\xB0\xA1\n"), false, std::nullopt, "1\n",
       InputStop::kError, kUtf8},
      // The option over both; only UTF-16 takes its byte order from a mark.
      {kUtf8Mark + utf8, false, kCp949, kUtf8Mark + utf8, InputStop::kEnd,
       kCp949},
      {"1\n가\n", true, kCp949, "1\n가\n", InputStop::kEnd, kCp949},
      {utf8, false, kUtf8, "가\n", InputStop::kEnd, kUtf8},
      {kUtf8Mark + utf8, false, kUtf8, "가\n", InputStop::kEnd, kUtf8},
      {utf16le, true, kUtf8, "", InputStop::kError, kUtf8},
      {Utf16(u"1\n가\n", false), false, kUtf16, "1\n가\n", InputStop::kEnd,
       kUtf16},
      {utf16be, false, kUtf16, "1\n가\n", InputStop::kEnd, kUtf16},
      {utf16le, false, kUtf16, "1\n가\n", InputStop::kEnd, kUtf16},
      {"1\n2", false, kUtf16, "", InputStop::kError, kUtf16},
  };
  // Pieces of 1 split every mark; pieces of 2 end right after FF FE but inside EF BB BF; 4096
  // brings each script at once. The results must not differ.
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
    for (const ScriptCase& c : cases) {
      ScriptedSource pipe({{c.typed, InputStop::kEnd}}, piece, false);
      ScriptInput input(pipe, c.utf8_by_system);
      if (c.option) input.ReadAs(*c.option);
      // The typed bytes are printed escaped, as many are not readable text; option -1 means that
      // none was given.
      const std::string what =
          testing::PrintToString(c.typed) +
          (c.utf8_by_system ? " on UTF-8" : "") + " option " +
          std::to_string(c.option ? static_cast<int>(*c.option) : -1) +
          " in pieces of " + std::to_string(piece);
      EXPECT_EQ(ReadAll(input), c.read) << what;
      EXPECT_EQ(input.WhyStopped(), c.stop) << what;
      // Broken UTF-8, a lone surrogate and UTF-16 that ends in half a unit, such as the three
      // bytes "1\n2", must all give the same error number.
      EXPECT_EQ(input.ErrorNumber(), c.stop == InputStop::kError ? EILSEQ : 0)
          << what;
      EXPECT_EQ(input.Named(), c.named) << what;
      EXPECT_FALSE(input.Interactive());
    }
  }
}

// Nothing is read before the first read asks, so a program that shows its
// first question before reading never waits for a mark.
TEST(ScriptInputTest, ReadsNothingBeforeAsked) {
  ScriptedSource pipe({{"\xFF\xFE" + Utf16(u"1\n", false), InputStop::kEnd}},
                      4096, false);
  ScriptInput input(pipe, false);
  // Asking for the count or the name must not set off the choice of encoding. The script is six
  // bytes in one piece, so a byte taken early would leave five waiting and in_avail() would not be
  // 0.
  EXPECT_EQ(input.ReplacementsRead(), 0U);
  EXPECT_EQ(input.Named(), std::nullopt);
  EXPECT_EQ(pipe.in_avail(), 0);
  // Peeking at one character is enough to read the mark and settle the encoding, though nothing is
  // taken from the input yet.
  EXPECT_EQ(input.sgetc(), '1');
  EXPECT_EQ(input.Named(), ScriptEncoding::kUtf16);
}

// The reader takes the decoder's bytes in place: which lines had a
// character put in as "?" is still told line by line, so a file name with
// one is refused as in a UTF-8 script.
TEST(ScriptInputTest, TellsTheLinesWithAReplacedCharacter) {
  // The emoji is a surrogate pair, four bytes in UTF-16, yet must come out as a single "?".
  const std::string script =
      "\xFE\xFF" +
      Utf16(u"caf\u00E9.txt\nplain?.txt\n\U0001F600\nlast\n", true);
  // Replaced and untouched lines alternate, so a flag left over from the line before would show.
  const struct {
    const char* line;
    bool replaced;
  } lines[] = {
      {"caf?.txt", true}, {"plain?.txt", false}, {"?", true}, {"last", false}};
  // Pieces of 5 bytes can end in the middle of a two-byte unit, and pieces of 1 split all of them.
  for (const std::size_t piece : {1, 5, 4096}) {
    ScriptedSource pipe({{script, InputStop::kEnd}}, piece, false);
    ScriptInput source(pipe, false);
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
    // After the last line break nothing may be left over: no empty fifth line, just the end.
    EXPECT_FALSE(input.ReadLine(30, Question::kFileName)) << piece;
  }
}

}  // namespace
