// Runs a program with an MSYS pseudo-terminal's pipes for its standard
// input, output and error, as mintty without ConPTY does: named pipes whose
// names say so, standard error on the same pipe as the output. This program's
// own standard input is handed to it, and what it writes comes out on this
// program's standard output; the exit status is its. As a terminal's, the input
// pipe stays open until the program ends, so the program's input must end the
// session itself (q).
//
// usage: pty_pipes.exe PROGRAM
#include <windows.h>

#include <string>
#include <thread>

namespace {

constexpr wchar_t kInput[] = L"\\\\.\\pipe\\msys-0123abcd-pty0-from-master";
constexpr wchar_t kOutput[] = L"\\\\.\\pipe\\msys-0123abcd-pty0-to-master";

// Copies everything from `from` to `to`.
void Copy(HANDLE from, HANDLE to) {
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    DWORD written = 0;
    if (!WriteFile(to, buffer, got, &written, nullptr)) break;
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const HANDLE input_server = CreateNamedPipeW(
      kInput, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
  const HANDLE output_server = CreateNamedPipeW(
      kOutput, PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE input = CreateFileW(kInput, GENERIC_READ, 0, &inherited,
                                   OPEN_EXISTING, 0, nullptr);
  const HANDLE output = CreateFileW(kOutput, GENERIC_WRITE, 0, &inherited,
                                    OPEN_EXISTING, 0, nullptr);
  if (input_server == INVALID_HANDLE_VALUE ||
      output_server == INVALID_HANDLE_VALUE || input == INVALID_HANDLE_VALUE ||
      output == INVALID_HANDLE_VALUE) {
    return 3;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = output;
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0,
                      nullptr, nullptr, &startup, &process)) {
    return 4;
  }
  CloseHandle(input);
  CloseHandle(output);
  std::thread feeder(Copy, GetStdHandle(STD_INPUT_HANDLE), input_server);
  Copy(output_server, GetStdHandle(STD_OUTPUT_HANDLE));
  CloseHandle(output_server);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  feeder.detach();
  CloseHandle(input_server);
  return static_cast<int>(status);
}
