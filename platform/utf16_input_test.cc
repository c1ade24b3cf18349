#include "platform/utf16_input.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/support/byte_texts.h"
#include "tests/support/scripted_source.h"

namespace {

struct DecodeCase {
  std::u16string units;
  std::string extra;  // raw bytes after the units
  std::string read;   // UTF-8
  InputStop stop;
};

// Pieces of one, two and three bytes split code units and surrogate pairs
// across reads.
TEST(Utf16InputTest, DecodesEitherByteOrderAndStopsAtWhatIsNotUtf16) {
  const DecodeCase cases[] = {
      {u"1\n가\r\n", "", "1\n\xEA\xB0\x80\r\n", InputStop::kEnd},
      {u"\uFEFF4\n", "",
       "\xEF\xBB\xBF"
       "4\n",
       InputStop::kEnd},
      {u"\U0001F600!\n", "", "\xF0\x9F\x98\x80!\n", InputStop::kEnd},
      {u"\u00E9\u0800q", "", "\xC3\xA9\xE0\xA0\x80q", InputStop::kEnd},
      {u"", "", "", InputStop::kEnd},
      // The lines before the bad one are read, its own not.
      {u"1\n2\nab\xDE00\n3\n", "", "1\n2\n", InputStop::kError},
      {u"1\nb\xD83D"
       u"c\n",
       "", "1\n", InputStop::kError},
      {u"1\n\xD83D", "", "1\n", InputStop::kError},  // the pair never came
      {u"1\nq", "x", "1\n", InputStop::kError},      // an odd byte at the end
      {u"\xDE00", "", "", InputStop::kError},
  };
  for (const bool big_endian : {false, true}) {
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4096}}) {
      for (const DecodeCase& c : cases) {
        const std::string typed = Utf16(c.units, big_endian) + c.extra;
        ScriptedSource pipe({{typed, InputStop::kEnd}}, piece, false);
        Utf16Input input(pipe, big_endian);
        const std::string what = testing::PrintToString(typed) +
                                 (big_endian ? " big-endian" : "") +
                                 " in pieces of " + std::to_string(piece);
        EXPECT_EQ(ReadAll(input), c.read) << what;
        EXPECT_EQ(input.WhyStopped(), c.stop) << what;
        EXPECT_EQ(input.ErrorNumber(), c.stop == InputStop::kError ? EILSEQ : 0)
            << what;
      }
    }
  }
}

// A line longer than what is held is passed on as it comes; a read error
// of the source is its own, an odd byte left before it no fault of UTF-16.
TEST(Utf16InputTest, LongLinesAndTheSourcesError) {
  const std::u16string long_line(20000, u'a');
  ScriptedSource pipe(
      {{Utf16(long_line + u"\xDE00\n", false), InputStop::kEnd}}, 4096, false);
  Utf16Input input(pipe, false);
  const std::string read = ReadAll(input);
  EXPECT_GT(read.size(), 10000U);
  EXPECT_EQ(read, std::string(read.size(), 'a'));
  EXPECT_EQ(input.WhyStopped(), InputStop::kError);
  EXPECT_EQ(input.ErrorNumber(), EILSEQ);

  ScriptedSource failing({{Utf16(u"1\n2", true) + "x", InputStop::kError}},
                         4096, false);
  Utf16Input read_back(failing, true);
  EXPECT_EQ(ReadAll(read_back), "1\n2");
  EXPECT_EQ(read_back.WhyStopped(), InputStop::kError);
  EXPECT_EQ(read_back.ErrorNumber(), 5);  // the source's
}

}  // namespace
