// The console on Linux and other POSIX systems: the standard descriptors,
// with UTF-8 presentation where a terminal asks for it. Typed input comes
// through the terminal's own line editing, or through libedit when both
// streams are one UTF-8 terminal; there Ctrl-C and Ctrl-D abandon a question
// instead of ending the run.
#include "platform/system_console.h"

#include <unistd.h>

#include <csignal>

#include "platform/control_shown.h"
#include "platform/descriptor_streams.h"
#include "platform/posix/line_editor.h"
#include "platform/posix/prompt_holder.h"
#include "platform/posix/terminal_console.h"
#include "platform/posix/terminal_input.h"

namespace {

class PosixConsole : public SystemConsole {
 public:
  explicit PosixConsole(const ConsoleFacts& facts)
      : stdout_(STDOUT_FILENO), stderr_(STDERR_FILENO) {
    if (isatty(STDERR_FILENO) == 1) {
      errors_shown_ = std::make_unique<ControlShownBuf>(stderr_);
    }
    std::streambuf* out = &stdout_;
    if (!facts.input_is_terminal) {
      stdin_ = std::make_unique<FdInput>(STDIN_FILENO);
    } else {
      CatchTerminalSignals();
      if (facts.output_is_terminal && facts.utf8_terminal &&
          SelectUtf8CharacterType()) {
        prompts_ = std::make_unique<PromptHoldingBuf>(stdout_);
        out = prompts_.get();
        stdin_ = std::make_unique<LineEditorInput>(*prompts_);
      } else {
        stdin_ = std::make_unique<TerminalInput>(STDIN_FILENO);
      }
    }
    terminal_ = std::make_unique<TerminalConsole>(*stdin_, *out, facts);
  }

  InputSource& input() override { return terminal_->input(); }
  std::streambuf& output() override { return terminal_->output(); }
  std::streambuf& errors() override {
    if (errors_shown_) return *errors_shown_;
    return stderr_;
  }
  int FinishOutput() override {
    terminal_->output().pubsync();
    if (prompts_) prompts_->Release();
    stdout_.pubsync();
    return stdout_.ErrorNumber();
  }

 private:
  // Declared in the order each one needs the ones before it.
  FdOutput stdout_;
  FdOutput stderr_;
  std::unique_ptr<ControlShownBuf> errors_shown_;
  std::unique_ptr<PromptHoldingBuf> prompts_;
  std::unique_ptr<InputSource> stdin_;
  std::unique_ptr<TerminalConsole> terminal_;
};

}  // namespace

std::unique_ptr<SystemConsole> OpenSystemConsole() {
  // A write that cannot be completed (a reader that has gone, a file size
  // limit) must fail as a write, not end the program with the register.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  return std::make_unique<PosixConsole>(ProbeStandardStreams());
}
