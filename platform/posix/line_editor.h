// Answers typed at a UTF-8 terminal through libedit, a line editor that
// knows a Hangul syllable takes two columns, so Backspace and the cursor
// keys move over whole characters and the screen shows what is stored. The
// editor draws the prompt itself: it is the unfinished line of output that
// the output side held back. Up and Down recall the run's earlier answers
// to the same kind of question, which are kept in memory only; Tab
// completes the names of files at the file-name question and nothing
// anywhere else. The user's ~/.editrc applies.
#ifndef PLATFORM_POSIX_LINE_EDITOR_H_
#define PLATFORM_POSIX_LINE_EDITOR_H_

#include <deque>
#include <map>
#include <string>

#include "platform/posix/prompt_holder.h"
#include "platform/posix/terminal_input.h"

/// True when libedit can be loaded; the editor must not be made otherwise.
bool LineEditorLoads();

/// Selects a UTF-8 character type (C.UTF-8, else C.utf8) for the program,
/// which the editor needs whatever the user's locale is called. False when
/// this system has neither, and the editor must not be used.
bool SelectUtf8CharacterType();

/// Each line typed on standard input, as UTF-8 with its line break.
class LineEditorInput : public TypedInput {
 public:
  /// Takes each prompt from `output`, which writes to the same terminal.
  explicit LineEditorInput(PromptHoldingBuf& output);

  /// A question asked anew has no limit until told one.
  void Expect(Question question) override {
    question_ = question;
    limit_ = 0;
  }
  void LimitLine(std::size_t bytes) override { limit_ = bytes; }

 protected:
  int underflow() override;

 private:
  void ShowHistoryOf(Question question);
  // Adds `line` to the history shown, keeping the newest few hundred.
  void Remember(const std::string& line);

  PromptHoldingBuf& output_;
  std::string line_;
  Question question_ = Question::kChoice;
  std::size_t limit_ = 0;
  Question shown_history_ = Question::kChoice;
  std::map<Question, std::deque<std::string>> histories_;
};

#endif  // PLATFORM_POSIX_LINE_EDITOR_H_
