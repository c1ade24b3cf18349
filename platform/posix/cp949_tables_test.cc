// The tables made at build time against the C library's own CP949 codec,
// every code both ways, through the conversions the program uses.
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "platform/text_conversion.h"
#include "tests/support/byte_texts.h"

namespace {

// One iconv(3) descriptor, each conversion from a fresh state.
class Codec {
 public:
  Codec(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}
  Codec(const Codec&) = delete;
  Codec& operator=(const Codec&) = delete;
  ~Codec() {
    if (IsOpen()) iconv_close(descriptor_);
  }

  bool IsOpen() const {
    return descriptor_ != reinterpret_cast<iconv_t>(-1);  // NOLINT
  }

  // All of `input` converted, or nothing when any of it is not taken.
  std::optional<std::string> Convert(std::string input) {
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    char* in = input.data();
    std::size_t in_left = input.size();
    char out[16];
    char* out_at = out;
    std::size_t out_left = sizeof out;
    if (iconv(descriptor_, &in, &in_left, &out_at, &out_left) ==
            static_cast<std::size_t>(-1) ||
        in_left != 0) {
      return std::nullopt;
    }
    return std::string(out, static_cast<std::size_t>(out_at - out));
  }

 private:
  iconv_t descriptor_;
};

// Every single byte and every lead byte with every byte after it: what the
// C library reads as a character the program reads as the same one, and
// everything else as "?".
TEST(Cp949TablesTest, ReadEveryCodeAsTheCLibraryDoes) {
  Codec to_utf8("UTF-8", "CP949");
  ASSERT_TRUE(to_utf8.IsOpen());
  for (int byte = 0; byte <= 0xFF; ++byte) {
    const std::string single(1, static_cast<char>(byte));
    std::string read;
    ASSERT_EQ(text_conversion::AppendUtf8(single, true, read), 1u);
    EXPECT_EQ(Hex(read), Hex(to_utf8.Convert(single).value_or("?")))
        << Hex(single);
  }
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0; trail <= 0xFF; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const std::optional<std::string> expected = to_utf8.Convert(pair);
      std::string read;
      const std::size_t taken = text_conversion::AppendUtf8(pair, true, read);
      if (expected) {
        EXPECT_EQ(Hex(read), Hex(*expected)) << Hex(pair);
      } else {
        EXPECT_EQ(read.substr(0, 1), "?") << Hex(pair);
      }
      EXPECT_EQ(taken, 2u) << Hex(pair);
    }
  }
}

// Every code point of the basic plane is written as the C library writes
// it, or as "?" where it has none; what is written reads back as it was.
TEST(Cp949TablesTest, WriteEveryCodePointAsTheCLibraryDoes) {
  Codec to_cp949("CP949", "UTF-8");
  ASSERT_TRUE(to_cp949.IsOpen());
  for (char32_t code = 0x80; code <= 0xFFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    const std::string utf8 = Utf8Of(code);
    const std::optional<std::string> expected = to_cp949.Convert(utf8);
    std::string written;
    std::vector<std::size_t> replaced;
    text_conversion::AppendCp949(utf8, written, &replaced);
    EXPECT_EQ(Hex(written), Hex(expected.value_or("?"))) << Hex(utf8);
    EXPECT_EQ(replaced.size(), expected ? 0u : 1u) << Hex(utf8);
    if (expected) {
      EXPECT_EQ(text_conversion::ExactUtf8(written), utf8) << Hex(utf8);
    }
  }
}

// What the C library's codec stumbles on: it refuses a lead byte alone
// where it has no pairs, and takes A2 E8 with the byte after it.
TEST(Cp949TablesTest, ABadPairIsOneCharacter) {
  const struct {
    const char* bytes;
    bool final;
    const char* read;
    std::size_t taken;
  } cases[] = {
      {"\xA2\xE8"
       "A",
       true, "?A", 3},
      {"\xB0\x5B", true, "?[", 2},  // no trail byte: it is read anew
      {"\xC9\xA1x", true, "?x", 3},
      {"x\xC9", false, "x", 1},  // waits for its partner like any lead
      {"x\xFE", true, "x?", 2},
  };
  for (const auto& c : cases) {
    std::string read;
    EXPECT_EQ(text_conversion::AppendUtf8(c.bytes, c.final, read), c.taken)
        << Hex(c.bytes);
    EXPECT_EQ(read, c.read) << Hex(c.bytes);
  }
}

}  // namespace
