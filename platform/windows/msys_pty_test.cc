/*
 * Checks the name pattern on plain strings, then IsMsysPty on real handles, which also covers
 * asking the system for a pipe's name.
 */
#include "platform/windows/msys_pty.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MsysPtyTest, PseudoTerminalPipesByTheirNames) {
  // Among the false rows are an X for the terminal's number, no hex digits, another direction word
  // and no leading backslash. The -nat row shows that text after the direction is let through.
  const struct {
    const wchar_t* name;
    bool pty;
  } cases[] = {
      {L"\\msys-1888ae32e00d56aa-pty0-from-master", true},
      {L"\\msys-1888ae32e00d56aa-pty12-to-master", true},
      {L"\\cygwin-e022582115c10879-pty3-from-master", true},
      {L"\\cygwin-e022582115c10879-pty0-to-master-nat", true},
      {L"\\Win32.Pipes.00000280.00000001", false},
      {L"\\msys-1888ae32e00d56aa-ptyX-from-master", false},
      {L"\\msys--pty0-from-master", false},
      {L"\\msys-1888ae32e00d56aa-pty0-to-slave", false},
      {L"\\msys-1888ae32e00d56aa-cygpipe", false},
      {L"msys-1888ae32e00d56aa-pty0-from-master", false},
      {L"\\mintty", false},
      {L"", false},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(IsMsysPtyName(test.name), test.pty)
        << ::testing::PrintToString(std::wstring(test.name));
  }
}

// Named pipes of a pseudo-terminal's name are recognised; anonymous pipes,
// which have names of their own, and the NUL device are not.
TEST(MsysPtyTest, HandlesOfPipesAndDevices) {
  // The system reports this name without \\.\pipe, as \msys-0123abcd-pty7-from-master, which is
  // the form the pattern takes.
  const wchar_t kName[] = L"\\\\.\\pipe\\msys-0123abcd-pty7-from-master";
  const HANDLE server =
      CreateNamedPipeW(kName, PIPE_ACCESS_DUPLEX, 0, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  // The client can connect without the server waiting for it, so one thread is enough.
  const HANDLE client = CreateFileW(kName, GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(client, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(IsMsysPty(client));
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
  EXPECT_FALSE(IsMsysPty(read_end));
  const HANDLE nul =
      CreateFileW(L"NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // NUL is a character device, so it is turned away by its file type before a name is asked for.
  EXPECT_FALSE(IsMsysPty(nul));
  for (const HANDLE handle : {client, server, read_end, write_end, nul}) {
    CloseHandle(handle);
  }
}

}  // namespace
