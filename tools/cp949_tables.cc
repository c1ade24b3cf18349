// Writes the conversion tables of platform/cp949_unicode.h as C++ source,
// read off the build machine's own CP949 codec (iconv(3) of its C library):
// every two-byte code to its code point and to its UTF-8, and every code
// point of the basic plane to its code. Built and run on the build machine,
// whatever the program is built for. With --windows the tables also hold what
// Windows' code page 949 has beyond that codec and the program took from it:
// the user-defined codes C9A1-C9FE and FEA1-FEFE as U+E000-U+E0BB both ways,
// U+0080 and U+F8F7 written as the single bytes 80 and FF, and a bad pair
// whose second byte is read anew.
//
// usage: cp949-tables OUTPUT.cc [--windows]
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kFirstLead = 0x81;
constexpr int kLeads = 0xFE - kFirstLead + 1;
constexpr int kFirstTrail = 0x41;
constexpr int kTrails = 0xFE - kFirstTrail + 1;

bool IsTrailByte(int byte) {
  return (byte >= 0x41 && byte <= 0x5A) || (byte >= 0x61 && byte <= 0x7A) ||
         (byte >= 0x81 && byte <= 0xFE);
}

// One conversion by `descriptor` from a fresh state: the bytes made, or
// nothing when the input is not taken whole.
bool Convert(iconv_t descriptor, const std::string& input,
             std::string& output) {
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  std::string in = input;
  char* in_at = in.data();
  std::size_t in_left = in.size();
  char out[16];
  char* out_at = out;
  std::size_t out_left = sizeof out;
  const bool done = iconv(descriptor, &in_at, &in_left, &out_at, &out_left) !=
                    static_cast<std::size_t>(-1);
  output.assign(out, static_cast<std::size_t>(out_at - out));
  return done && in_left == 0;
}

// Code points go through UTF-32 in little-endian order, spelled out so the
// build machine's own order does not matter.
std::string Utf32(std::uint32_t code) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) {
    bytes += static_cast<char>((code >> shift) & 0xFF);
  }
  return bytes;
}

std::uint32_t CodeOf(const std::string& utf32) {
  std::uint32_t code = 0;
  for (int i = 3; i >= 0; --i) {
    code = code << 8 | static_cast<unsigned char>(utf32[i]);
  }
  return code;
}

int Fail(const char* what, unsigned value) {
  std::fprintf(stderr, "cp949-tables: %s %04X\n", what, value);
  return 1;
}

// One brace of `row` values per row of the array.
void WriteRows(std::FILE* out, const std::vector<std::uint16_t>& values,
               std::size_t row) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i % row == 0) std::fprintf(out, "\n    {");
    std::fprintf(out, "%s0x%04X,", i % row % 12 == 0 ? "\n     " : " ",
                 values[i]);
    if (i % row == row - 1) std::fprintf(out, "\n    },");
  }
  std::fprintf(out, "\n");
}

// The values of an array of words, eight to a line.
void WriteWords(std::FILE* out, const std::vector<std::uint32_t>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::fprintf(out, "%s0x%08X,", i % 8 == 0 ? "\n    " : " ",
                 static_cast<unsigned>(values[i]));
  }
  std::fprintf(out, "\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (argc == 3 && std::strcmp(argv[2], "--windows") != 0) ||
      argc > 3) {
    std::fprintf(stderr, "usage: cp949-tables OUTPUT.cc [--windows]\n");
    return 2;
  }
  const bool windows = argc == 3;
  const iconv_t decoder = iconv_open("UTF-32LE", "CP949");
  const iconv_t encoder = iconv_open("CP949", "UTF-32LE");
  if (decoder == reinterpret_cast<iconv_t>(-1) ||  // NOLINT
      encoder == reinterpret_cast<iconv_t>(-1)) {  // NOLINT
    std::fprintf(stderr, "cp949-tables: this system has no CP949 codec\n");
    return 1;
  }

  // The converter takes the bytes below 80 as ASCII and no other single
  // byte as a character; a codec that did otherwise needs a new converter.
  std::string made;
  for (int byte = 0; byte <= 0xFF; ++byte) {
    const bool taken =
        Convert(decoder, std::string(1, static_cast<char>(byte)), made);
    if (byte < 0x80 ? !taken || CodeOf(made) != static_cast<unsigned>(byte)
                    : taken) {
      return Fail("single byte taken otherwise:", static_cast<unsigned>(byte));
    }
  }

  std::vector<std::uint16_t> decoded(kLeads * kTrails, 0);
  for (int lead = kFirstLead; lead <= 0xFE; ++lead) {
    for (int trail = 0; trail <= 0xFF; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      if (!Convert(decoder, pair, made)) continue;
      const unsigned code = made.size() == 4 ? CodeOf(made) : 0;
      const unsigned bytes = static_cast<unsigned>(lead << 8 | trail);
      if (!IsTrailByte(trail) || code < 0x80 || code > 0xFFFF) {
        return Fail("pair outside the table's shape:", bytes);
      }
      decoded[(lead - kFirstLead) * kTrails + trail - kFirstTrail] =
          static_cast<std::uint16_t>(code);
    }
  }

  std::vector<std::uint16_t> encoded(0x10000, 0);
  for (std::uint32_t code = 0x80; code <= 0xFFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    if (!Convert(encoder, Utf32(code), made)) continue;
    if (made.size() != 2) return Fail("code point not two bytes:", code);
    encoded[code] =
        static_cast<std::uint16_t>(static_cast<unsigned char>(made[0]) << 8 |
                                   static_cast<unsigned char>(made[1]));
  }

  if (windows) {
    for (int i = 0; i < 188; ++i) {
      const int lead = i < 94 ? 0xC9 : 0xFE;
      const int trail = 0xA1 + i % 94;
      const auto code = static_cast<std::uint16_t>(0xE000 + i);
      decoded[(lead - kFirstLead) * kTrails + trail - kFirstTrail] = code;
      encoded[code] = static_cast<std::uint16_t>(lead << 8 | trail);
    }
    encoded[0x80] = 0x80;
    encoded[0xF8F7] = 0xFF;
  }

  // The UTF-8 of each pair as the converter stores it: the bytes from the
  // lowest up, their count in the top byte; an entry for every lead byte
  // from 80 to FF with every byte after it, so that one lookup, unchecked,
  // tells a pair from none.
  std::vector<std::uint32_t> utf8(128 * 256, 0);
  for (int lead = kFirstLead; lead <= 0xFE; ++lead) {
    for (int trail = kFirstTrail; trail <= 0xFE; ++trail) {
      const std::uint32_t code =
          decoded[(lead - kFirstLead) * kTrails + trail - kFirstTrail];
      std::uint32_t ready = 0;
      if (code >= 0x800) {
        ready = (0xE0 | code >> 12) | (0x80 | (code >> 6 & 0x3F)) << 8 |
                (0x80 | (code & 0x3F)) << 16 | 3u << 24;
      } else if (code != 0) {
        ready = (0xC0 | code >> 6) | (0x80 | (code & 0x3F)) << 8 | 2u << 24;
      }
      utf8[(lead - 0x80) * 256 + trail] = ready;
    }
  }

  // Pages of 256 code points; the ones with nothing in them share page 0.
  std::vector<std::uint16_t> pages(256, 0);
  std::vector<unsigned> page_of(256, 0);
  for (unsigned page = 0; page < 256; ++page) {
    const auto first = encoded.begin() + page * 256;
    bool empty = true;
    for (auto at = first; at != first + 256; ++at) empty = empty && *at == 0;
    if (empty) continue;
    page_of[page] = static_cast<unsigned>(pages.size() / 256);
    pages.insert(pages.end(), first, first + 256);
  }
  if (pages.size() / 256 > 256) return Fail("too many pages:", 0);

  std::FILE* const out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// Generated by tools/cp949_tables.cc from this build "
               "machine's CP949 codec%s.\n"
               "#include \"platform/cp949_unicode.h\"\n\n"
               "namespace cp949_unicode {\n\n"
               "const bool kBadPairTakesBoth = %s;\n\n"
               "const std::uint16_t kDecoded[kLeads][kTrails] = {",
               windows ? ", with Windows' additions" : "",
               windows ? "false" : "true");
  WriteRows(out, decoded, kTrails);
  std::fprintf(out, "};\n\nconst std::uint32_t kUtf8Of[128 * 256] = {");
  WriteWords(out, utf8);
  std::fprintf(out, "};\n\nconst std::uint8_t kPageOf[256] = {");
  for (unsigned page = 0; page < 256; ++page) {
    std::fprintf(out, "%s%u,", page % 16 == 0 ? "\n    " : " ", page_of[page]);
  }
  std::fprintf(out, "\n};\n\nconst std::uint16_t kPages[][256] = {");
  WriteRows(out, pages, 256);
  std::fprintf(out, "};\n\n}  // namespace cp949_unicode\n");
  iconv_close(decoder);
  iconv_close(encoder);
  return std::fclose(out) == 0 ? 0 : 1;
}
