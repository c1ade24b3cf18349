// The console on Linux: the standard descriptors, with UTF-8 presentation
// where the user's locale asks for it. Typed input comes through the
// terminal's own line editing, or through libedit when both streams are one
// UTF-8 terminal and libedit can be loaded; there Ctrl-C and Ctrl-D abandon a
// question instead of ending the run.
#include "platform/system_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/descriptor_streams.h"
#include "platform/messages.h"
#include "platform/posix/descriptor.h"
#include "platform/posix/line_editor.h"
#include "platform/posix/prompt_holder.h"
#include "platform/posix/signals.h"
#include "platform/posix/terminal_console.h"
#include "platform/posix/terminal_input.h"
#include "platform/posix/user_locale.h"
#include "platform/utf8_streams.h"

namespace {

class PosixConsole : public SystemConsole {
 public:
  PosixConsole(const UserEncoding& encoding, const ConsoleFacts& facts)
      : encoding_(encoding),
        stdout_(STDOUT_FILENO),
        stderr_(STDERR_FILENO),
        output_is_terminal_(facts.output_is_terminal) {
    std::streambuf* out = &stdout_;
    SetUpSignals(facts.input_is_terminal);
    if (!facts.input_is_terminal) {
      stdin_ = std::make_unique<FdInput>(STDIN_FILENO);
    } else {
      // Before the line editor changes them.
      RestoreTerminalAtEnd(STDIN_FILENO);
      if (facts.output_is_terminal && facts.utf8_terminal &&
          LineEditorLoads() && SelectUtf8CharacterType()) {
        prompts_ = std::make_unique<PromptHoldingBuf>(stdout_);
        out = prompts_.get();
        stdin_ = std::make_unique<LineEditorInput>(*prompts_);
      } else {
        stdin_ = std::make_unique<TerminalInput>(STDIN_FILENO);
      }
    }
    terminal_ =
        std::make_unique<TerminalConsole>(*stdin_, *out, stderr_, facts);
    if (facts.input_is_terminal && !facts.output_is_terminal) {
      tty_ = std::make_unique<Descriptor>(
          open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC));
    }
    if (tty_ != nullptr && tty_->get() >= 0) {
      tty_out_ = std::make_unique<FdOutput>(tty_->get());
      questions_ =
          std::make_unique<TerminalConsole::Presented>(*tty_out_, true, facts);
    }
  }

  InputSource& input() override { return terminal_->input(); }
  std::streambuf& output() override { return terminal_->output(); }
  std::streambuf& errors() override { return terminal_->errors(); }
  std::streambuf& questions() override {
    return questions_ != nullptr ? *questions_->shown : output();
  }
  bool OutputIsTerminal() const override { return output_is_terminal_; }
  int FinishOutput() override {
    terminal_->output().pubsync();
    if (prompts_) prompts_->Release();
    stdout_.pubsync();
    return stdout_.ErrorNumber();
  }
  // Arguments come in the locale's encoding, as a script's lines do.
  std::vector<std::string> Arguments(int argc,
                                     const char* const* argv) const override {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
      arguments.push_back(encoding_.utf8_streams ? utf8::ToCp949(argv[i])
                                                 : std::string(argv[i]));
    }
    return arguments;
  }
  NameSpelling FileNames() const override { return encoding_.file_names; }
  const char* NotUtf8() const override { return Text(Message::kNotUtf8Posix); }
  void ReadScriptAs(ScriptEncoding encoding) override {
    if (ScriptInput* script = terminal_->script()) script->ReadAs(encoding);
  }
  std::optional<ScriptEncoding> ScriptNamed() const override {
    const ScriptInput* script = terminal_->script();
    return script != nullptr ? script->Named() : std::nullopt;
  }

 private:
  const UserEncoding encoding_;
  // Declared in the order each one needs the ones before it.
  FdOutput stdout_;
  FdOutput stderr_;
  const bool output_is_terminal_;
  std::unique_ptr<PromptHoldingBuf> prompts_;
  std::unique_ptr<InputSource> stdin_;
  std::unique_ptr<TerminalConsole> terminal_;
  // The terminal the answers are typed at, for the questions, when standard
  // output goes elsewhere.
  std::unique_ptr<Descriptor> tty_;
  std::unique_ptr<FdOutput> tty_out_;
  std::unique_ptr<TerminalConsole::Presented> questions_;
};

}  // namespace

std::unique_ptr<SystemConsole> OpenSystemConsole() {
  const UserEncoding encoding = EncodingOf(
      CodesetOf(UserLocaleName([](const char* variable) -> const char* {
        return std::getenv(variable);
      })));
  return std::make_unique<PosixConsole>(encoding,
                                        ProbeStandardStreams(encoding));
}
