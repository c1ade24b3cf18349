/*
 * Runs a table of wide paths through IsDeviceName and compares each answer with the one expected,
 * covering both matches and near misses; the calls share no state, so rows can be added in any
 * order.
 */
#include "platform/windows/device_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const wchar_t* path;
  bool device;
};

TEST(DeviceNamesTest, EveryDeviceInEveryDisguiseAndNothingElse) {
  // "lpt1.txt:" loses its colon before the split at separators, which would otherwise leave an
  // empty name, and is then cut at the dot to "lpt1". Only trailing spaces are dropped, so " nul"
  // stays an ordinary name.
  const Case cases[] = {
      {L"NUL", true},         {L"nul", true},
      {L"Con", true},         {L"aux", true},
      {L"PRN", true},         {L"conin$", true},
      {L"CONOUT$", true},     {L"COM0", true},
      {L"com9", true},        {L"LPT1", true},
      {L"lpt0", true},        {L"COM\x00B9", true},
      {L"lpt\x00B2", true},   {L"COM\x00B3.txt", true},
      {L"NUL.txt", true},     {L"con.log", true},
      {L"prn.tar.gz", true},  {L"aux.", true},
      {L"nul...", true},      {L"nul .. ", true},
      {L"com1 .txt", true},   {L"conin$.txt", true},
      {L"folder\\nul", true}, {L"a/b\\LPT9.x", true},
      {L"C:con", true},       {L"CON:", true},
      {L"lpt1.txt:", true},   {L"\\\\?\\C:\\x\\aux.txt", true},
      {L"", false},           {L"console.txt", false},
      {L"com10", false},      {L"com", false},
      {L"COM\x00B4", false},  {L"lpt\x2074", false},
      {L"nul1", false},       {L"_nul", false},
      {L" nul", false},       {L"nul\\table.txt", false},
      {L".nul", false},       {L"nu l.txt", false},
      {L"conout", false},     {L"\xB110.txt", false},  // 널.txt
      {L"folder\\", false},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(IsDeviceName(test.path), test.device)
        << ::testing::PrintToString(std::wstring(test.path));
  }
}

}  // namespace
