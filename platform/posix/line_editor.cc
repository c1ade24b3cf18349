#include "platform/posix/line_editor.h"

#include <editline/readline.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Enough to recall a long session's answers without holding every one.
constexpr int kHistoryLength = 500;

struct FreeLine {
  void operator()(char* line) const { std::free(line); }
};

}  // namespace

bool SelectUtf8CharacterType() {
  return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr ||
         std::setlocale(LC_CTYPE, "C.utf8") != nullptr;
}

LineEditorInput::LineEditorInput(PromptHoldingBuf& output) : output_(output) {
  rl_readline_name = "employee-manager";
  rl_instream = stdin;
  rl_outstream = stdout;
  stifle_history(kHistoryLength);
}

// The editor gives nothing at Ctrl-D, at Ctrl-C (its read interrupted) and
// when the terminal goes away; errno can be stale after any of them, so the
// interrupt flag and the terminal itself tell which it was.
int LineEditorInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (stopped()) return traits_type::eof();
  if (TakeInterrupt()) return Stop(InputStop::kInterrupted, 0);
  const std::string prompt = output_.TakePrompt();
  const std::unique_ptr<char, FreeLine> typed(readline(prompt.c_str()));
  if (!typed) {
    if (TakeInterrupt()) return Stop(InputStop::kInterrupted, 0);
    return StopAtNothingRead(STDIN_FILENO);
  }
  line_ = typed.get();
  if (!line_.empty()) add_history(typed.get());
  line_ += '\n';
  setg(line_.data(), line_.data(), line_.data() + line_.size());
  return traits_type::to_int_type(*gptr());
}
