/*
 * Runs LongPath over drive, prefixed, device and network paths and compares the whole text it
 * writes.
 */
#include "platform/windows/long_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LongPathTest, EachKindOfFullPathGetsThePrefixOnce) {
  const struct {
    const wchar_t* full;
    const wchar_t* wanted;
  } cases[] = {
      {L"C:\\list.txt", L"\\\\?\\C:\\list.txt"},
      {L"C:\\", L"\\\\?\\C:\\"},
      {L"\\\\?\\C:\\list.txt", L"\\\\?\\C:\\list.txt"},
      {L"\\\\?\\UNC\\server\\share\\a", L"\\\\?\\UNC\\server\\share\\a"},
      {L"\\\\.\\C:\\list.txt", L"\\\\.\\C:\\list.txt"},
      {L"\\\\server\\share\\list.txt", L"\\\\?\\UNC\\server\\share\\list.txt"},
  };
  for (const auto& c : cases) {
    const std::wstring full(c.full);
    // The extra character is for the NUL. The '#' filling makes a missing terminator show up in
    // the comparison.
    std::wstring path(full.size() + kLongPathRoom + 1, L'#');
    LongPath(full, path.data());
    EXPECT_EQ(std::wstring(path.c_str()), c.wanted) << full;
  }
}

}  // namespace
