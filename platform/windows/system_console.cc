// The console on Windows. A standard handle that is a console window is read
// and written in UTF-16, so Korean is right on any console code page; pipes
// and files are the C runtime's descriptors, in the ANSI code page's
// encoding (console_streams.h). Piped input is read in binary mode, with the
// text mode's rules applied by the program once it knows the script's
// encoding (CR LF line ends, and a Ctrl-Z in piped input ends it); output
// gets its CR LF line ends
// in the program's own buffer and is written in binary mode, a whole buffer
// at a time. The arguments are taken from the wide command line, so a
// Korean one is right whatever the code page. A console window made for the
// program alone waits for a key before it closes (closing_pause.h).
#include "platform/system_console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/descriptor_streams.h"
#include "platform/messages.h"
#include "platform/windows/closing_pause.h"
#include "platform/windows/console_streams.h"
#include "platform/windows/crlf_output.h"
#include "platform/windows/msys_pty.h"
#include "platform/windows/wide_console.h"

namespace {

// Set by Ctrl-C. The console calls the handler on a thread of its own, so
// the reader learns of it through an event.
HANDLE g_interrupt = nullptr;

BOOL WINAPI OnControlKey(DWORD event) {
  if (event != CTRL_C_EVENT) return FALSE;  // the system's default: end
  SetEvent(g_interrupt);
  return TRUE;
}

// Only a console window has a console mode: the NUL device and a pipe do
// not, though the C runtime's isatty() takes NUL for a terminal.
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetConsoleMode(handle, &mode) != 0;
}

bool Interrupted(DWORD wait_ms) {
  if (g_interrupt == nullptr ||
      WaitForSingleObject(g_interrupt, wait_ms) != WAIT_OBJECT_0) {
    return false;
  }
  ResetEvent(g_interrupt);
  return true;
}

class Win32Console : public WideConsole {
 public:
  Win32Console(HANDLE in, HANDLE out) : in_(in), out_(out) {}

  bool Write(std::wstring_view text) override {
    while (!text.empty()) {
      const DWORD chunk =
          static_cast<DWORD>(std::min<std::size_t>(text.size(), 8192));
      DWORD written = 0;
      if (!WriteConsoleW(out_, text.data(), chunk, &written, nullptr) ||
          written == 0) {
        return false;
      }
      text.remove_prefix(written);
    }
    return true;
  }

  // The exit message is the C runtime's text for an errno value, which knows
  // nothing of the console's own codes: a console that fails is an I/O error.
  int LastError() const override { return EIO; }

 protected:
  Call ReadFromConsole(wchar_t* buffer, std::size_t size) override {
    DWORD got = 0;
    SetLastError(ERROR_SUCCESS);
    const bool succeeded =
        ReadConsoleW(in_, buffer, static_cast<DWORD>(size), &got, nullptr) != 0;
    return {succeeded, got, GetLastError()};
  }
  bool TakeInterrupt(unsigned long wait_ms) override {
    return Interrupted(wait_ms);
  }

 private:
  HANDLE in_;
  HANDLE out_;
};

// The console's input as the pause before the window closes reads it: one
// input event at a time, or the Ctrl-C handler's news.
class Win32PausingConsole : public PausingConsole {
 public:
  explicit Win32PausingConsole(HANDLE in) : in_(in) {}

  unsigned long AttachedProcesses() override {
    // The count comes back even when the list does not fit.
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2);
  }
  void DropTypedAhead() override {
    FlushConsoleInputBuffer(in_);
    static_cast<void>(Interrupted(0));
  }
  Event NextEvent() override {
    const HANDLE handles[] = {in_, g_interrupt};
    const DWORD waited = WaitForMultipleObjects(g_interrupt != nullptr ? 2 : 1,
                                                handles, FALSE, INFINITE);
    if (waited == WAIT_OBJECT_0 + 1) {
      ResetEvent(g_interrupt);
      return Event::kKeyPressed;
    }
    INPUT_RECORD record{};
    DWORD got = 0;
    if (waited != WAIT_OBJECT_0 || !ReadConsoleInputW(in_, &record, 1, &got) ||
        got == 0) {
      return Event::kGone;
    }
    return record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown
               ? Event::kKeyPressed
               : Event::kOther;
  }

 private:
  HANDLE in_;
};

// The console window's screen (CONOUT$), whatever standard output is, open
// while this lasts.
class ConsoleScreen {
 public:
  ConsoleScreen()
      : handle_(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr)) {}
  ConsoleScreen(const ConsoleScreen&) = delete;
  ConsoleScreen& operator=(const ConsoleScreen&) = delete;
  ~ConsoleScreen() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HANDLE handle() const { return handle_; }

 private:
  HANDLE handle_;
};

class WindowsConsole : public SystemConsole {
 public:
  explicit WindowsConsole(const WindowsFacts& facts)
      : window_(GetStdHandle(STD_INPUT_HANDLE),
                GetStdHandle(STD_OUTPUT_HANDLE)),
        error_window_(GetStdHandle(STD_INPUT_HANDLE),
                      GetStdHandle(STD_ERROR_HANDLE)),
        stdin_(BinaryUnlessTyped(facts)),
        stdout_(BinaryUnlessConsole(facts)),
        stderr_(2),
        streams_(window_, error_window_, {stdin_, lines_, stderr_}, facts),
        output_is_terminal_(facts.output_is_console || facts.output_is_pty) {
    // With the answers typed at the console and standard output elsewhere,
    // the questions only a person answers go to the console window itself.
    if (facts.input_is_console && !facts.output_is_console) {
      screen_ = std::make_unique<ConsoleScreen>();
    }
    if (screen_ != nullptr && screen_->handle() != INVALID_HANDLE_VALUE) {
      question_window_ = std::make_unique<Win32Console>(
          GetStdHandle(STD_INPUT_HANDLE), screen_->handle());
      questions_ = std::make_unique<WideConsoleOutput>(*question_window_);
    }
    if (facts.input_is_console) {
      // Without its handler Ctrl-C ends the program, the system's default.
      g_interrupt = CreateEventW(nullptr, TRUE, FALSE, nullptr);
      if (g_interrupt != nullptr) SetConsoleCtrlHandler(OnControlKey, TRUE);
    }
    // The pause shows its prompt where the questions go, never in a file.
    pauses_ = facts.input_is_console &&
              (facts.output_is_console || questions_ != nullptr);
  }
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;
  // main() has written its last message when its console goes, so this is
  // where a window of the program's own waits for a key to be read.
  ~WindowsConsole() override {
    if (!pauses_) return;
    Win32PausingConsole console(GetStdHandle(STD_INPUT_HANDLE));
    PauseIfWindowIsOwn(console, questions());
  }

  InputSource& input() override { return streams_.input(); }
  std::streambuf& output() override { return streams_.output(); }
  std::streambuf& errors() override { return streams_.errors(); }
  std::streambuf& questions() override {
    return questions_ != nullptr ? *questions_ : streams_.output();
  }
  bool OutputIsTerminal() const override { return output_is_terminal_; }
  int FinishOutput() override {
    if (WideConsoleOutput* window = streams_.window_output()) {
      window->Finish();
      return window->ErrorNumber();
    }
    streams_.output().pubsync();
    lines_.pubsync();
    return stdout_.ErrorNumber();
  }
  // main()'s narrow arguments went through the ANSI code page, which may
  // lack Korean; the wide command line has every character.
  std::vector<std::string> Arguments(
      int /*argc*/, const char* const* /*argv*/) const override {
    return ArgumentsOf(GetCommandLineW());
  }
  NameSpelling FileNames() const override { return NameSpelling::kUtf8; }
  const char* NotUtf8() const override {
    return Text(Message::kNotUtf8Windows);
  }
  void ReadScriptAs(ScriptEncoding encoding) override {
    if (ScriptInput* script = streams_.script()) script->ReadAs(encoding);
  }
  std::optional<ScriptEncoding> ScriptNamed() const override {
    const ScriptInput* script = streams_.script();
    return script != nullptr ? script->Named() : std::nullopt;
  }

 private:
  // Descriptor 0, put in binary mode first when it is a script's.
  static int BinaryUnlessTyped(const WindowsFacts& facts) {
    if (!facts.input_is_console && !facts.input_is_pty) _setmode(0, _O_BINARY);
    return 0;
  }
  // Descriptor 1, put in binary mode first when it is no console window.
  static int BinaryUnlessConsole(const WindowsFacts& facts) {
    if (!facts.output_is_console) _setmode(1, _O_BINARY);
    return 1;
  }

  Win32Console window_;
  // Only ever written: standard error shown in the console window.
  Win32Console error_window_;
  // Descriptor 2 in the C runtime's text mode, 0 in it only for a
  // pseudo-terminal, 1 in binary mode behind the line ends' translation.
  FdInput stdin_;
  FdOutput stdout_;
  CrLfOutput lines_{stdout_};
  FdOutput stderr_;
  ConsoleStreams streams_;
  const bool output_is_terminal_;
  // The console window's screen buffer, for the questions, when standard
  // output goes elsewhere.
  std::unique_ptr<ConsoleScreen> screen_;
  std::unique_ptr<Win32Console> question_window_;
  std::unique_ptr<WideConsoleOutput> questions_;
  bool pauses_ = false;
};

}  // namespace

std::unique_ptr<SystemConsole> OpenSystemConsole() {
  return std::make_unique<WindowsConsole>(
      WindowsFacts{IsConsole(GetStdHandle(STD_INPUT_HANDLE)),
                   IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)),
                   IsConsole(GetStdHandle(STD_ERROR_HANDLE)), GetACP(),
                   IsMsysPty(GetStdHandle(STD_INPUT_HANDLE)),
                   IsMsysPty(GetStdHandle(STD_OUTPUT_HANDLE)),
                   IsMsysPty(GetStdHandle(STD_ERROR_HANDLE))});
}
