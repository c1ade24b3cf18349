#include "platform/posix/paste_markers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What is let through of `typed`, the bytes taken one at a time; anything
// held at the end is still held.
std::string Through(const std::string& typed) {
  PasteMarkers markers;
  std::string kept;
  for (const char byte : typed) {
    char out[PasteMarkers::kLength];
    kept.append(out, markers.Take(byte, out));
  }
  return kept;
}

TEST(PasteMarkersTest, MarkersAreTakenOutAndEverythingElseStays) {
  const struct {
    std::string typed;
    std::string kept;
  } cases[] = {
      {"\x1b[200~Kim\x1b[201~\n", "Kim\n"},
      {"\x1b[201~\x1b[200~\n", "\n"},
      {"a\x1b[200~\x1b[200~b\n", "ab\n"},
      // Escape sequences that are no markers are keys, kept whole.
      {"\x1b[A\x1b[20x\x1b[2000~\n", "\x1b[A\x1b[20x\x1b[2000~\n"},
      {"\x1b\x1b[200~x\n", "\x1bx\n"},
      {"\x1b[2\x1b[201~y\n", "\x1b[2y\n"},
      {"\xbb\xe7\x1b[200~\xbf\xf8\n", "\xbb\xe7\xbf\xf8\n"},
      // The front of a marker waits for what follows it.
      {"\x1b[20", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Through(c.typed), c.kept) << c.typed;
  }
}

TEST(PasteMarkersTest, AResetDropsWhatIsHeld) {
  PasteMarkers markers;
  char out[PasteMarkers::kLength];
  for (const char byte : std::string("\x1b[20")) {
    ASSERT_EQ(markers.Take(byte, out), 0u);
  }
  markers.Reset();
  ASSERT_EQ(markers.Take('x', out), 1u);
  EXPECT_EQ(out[0], 'x');
}

}  // namespace
