#include "platform/posix/line_editor.h"

#include <termios.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/posix/file_completion.h"
#include "platform/posix/libedit.h"
#include "platform/posix/read_ahead.h"
#include "platform/posix/signals.h"
#include "platform/text_conversion.h"

namespace {

// Made only once LineEditorLoads() has said the library is there.
const LibEdit& Edit() { return *LoadLibEdit(); }

// Enough to recall a long session's answers without holding every one.
constexpr std::size_t kHistoryLength = 500;

// The editor's own state is global, and so is what it is asking: the
// completion hook has no other way to learn it.
Question asking = Question::kChoice;

struct FreeLine {
  void operator()(char* line) const { std::free(line); }
};

// The editor frees the list and each name with free(3). Nothing is left
// behind when memory runs out: no list, nothing completed.
char** CompletionList(const std::vector<std::string>& names) {
  // A lone match comes twice: the editor tells a lone match by the first
  // two entries being equal.
  const std::size_t size = names.size() == 1 ? 3 : names.size() + 2;
  char** const list = static_cast<char**>(std::calloc(size, sizeof(char*)));
  if (list == nullptr) return nullptr;
  list[0] = strdup(SharedFront(names).c_str());
  for (std::size_t i = 0; i < size - 2; ++i) {
    list[i + 1] = strdup(names[names.size() == 1 ? 0 : i].c_str());
  }
  for (std::size_t i = 0; i < size - 1; ++i) {
    if (list[i] != nullptr) continue;
    for (std::size_t j = 0; j < size - 1; ++j) std::free(list[j]);
    std::free(list);
    return nullptr;
  }
  return list;
}

bool IsContinuation(int byte) { return (byte & 0xC0) == 0x80; }

// The rest of a UTF-8 character whose first byte is `lead`, read with
// `next`, decoded as the editor's own reader would; a broken one is U+FFFD,
// which no code page 949 character matches.
int DecodeKey(int lead, int (*next)()) {
  constexpr int kBroken = 0xFFFD;
  if (lead < 0x80) return lead;
  int length = 0;
  int code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return kBroken;
  }
  for (int i = 1; i < length; ++i) {
    const int byte = next();
    if (byte < 0 || !IsContinuation(byte)) return kBroken;
    code = (code << 6) | (byte & 0x3F);
  }
  // Too long a spelling, a surrogate, or beyond Unicode: no character.
  constexpr int kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) ||
      code > 0x10FFFF) {
    return kBroken;
  }
  return code;
}

// The keys typed, as much at a time as the terminal has, paste markers
// taken out: the editor would take a marker for keys and store part of it.
// Kept from one line to the next, since a paste holds the answers to the
// questions after this one.
ReadAhead typed_keys(STDIN_FILENO);

// The next byte typed. A resize, or going on after a stop, redraws the
// question first; Ctrl-C and a hang-up give up, which ends the editor's line
// with nothing. The flags are looked at before every byte, so no key read
// ahead outruns a signal, and any signal ends the wait for more keys: the
// editor draws the prompt after the menu looked at the flags, and the wait
// sees a signal that came meanwhile.
int NextTypedByte() {
  for (;;) {
    if (InterruptPending() || HungUp()) return -1;
    const bool continued = TakeContinue();
    const bool resized = TakeResize();
    if (continued) {
      // While stopped the terminal got the shell's settings back, and the
      // shell may have written: the question is drawn again from the start
      // of a row.
      Edit().rl_deprep_terminal();
      Edit().rl_prep_terminal(0);
      Edit().rl_resize_terminal();
      std::fputs("\r", *Edit().rl_outstream);
      Edit().rl_forced_update_display();
    } else if (resized) {
      // As the editor's own handler does: the new width counts from the
      // next change of the line.
      Edit().rl_resize_terminal();
    }
    char byte = 0;
    const ReadAhead::Got got = typed_keys.Next(byte);
    if (got == ReadAhead::Got::kBytes) return static_cast<unsigned char>(byte);
    if (got != ReadAhead::Got::kSignal) return -1;
  }
}

// Under a limit, a character typed as text first reaches the editor as
// this key, Ctrl-^, which the editor leaves unbound, bound to
// CheckCharacter(): only a bound function sees the line as it stands. The
// character itself comes next, if it fits, and the editor inserts and
// draws it as any other.
constexpr int kCheckKey = 0x1E;
// The CP949 bytes the answer asked for keeps; 0 for no limit.
std::size_t line_limit = 0;
// Whether CheckCharacter() is bound, without which nothing is limited.
bool check_bound = false;
// The character being checked, and what CheckCharacter() found.
int held_character = 0;
bool checked = false;
bool fits = false;

// Where the keys stand: after Esc come the editor's own key sequences
// (Esc [ ... or Esc O and their last byte), after Ctrl-V one key that is
// inserted as it is.
enum class KeyState { kPlain, kEscape, kSequence, kQuoted };
KeyState key_state = KeyState::kPlain;

constexpr int kEscape = 0x1B;
constexpr int kQuote = 0x16;

// Only a key of plain text inserts itself; control keys edit.
bool IsText(int key) {
  return key >= 0x20 && key != 0x7F && (key < 0x80 || key >= 0xA0);
}

std::string Utf8Of(int code) {
  std::string bytes;
  if (code < 0x80) {
    bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    bytes += static_cast<char>(0xC0 | (code >> 6));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    bytes += static_cast<char>(0xE0 | (code >> 12));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (code >> 18));
    bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  }
  return bytes;
}

// The line is counted as it will be stored, in CP949 bytes (a character
// CP949 lacks is stored as one "?"), whatever the terminal speaks.
int CheckCharacter(int /*count*/, int /*key*/) {
  const char* const line = *Edit().rl_line_buffer;
  std::string stored;
  text_conversion::AppendCp949(
      std::string(line != nullptr ? line : "") + Utf8Of(held_character),
      stored);
  fits = stored.size() <= line_limit;
  checked = true;
  return 0;
}

// The editor is made by its first readline(), which drops every binding
// made before; this runs in each readline() once the editor is there. At a
// terminal that does not echo, the editor, made there, takes each key as
// text and binds nothing, so nothing is checked.
int BindLimitedInsert() {
  static bool decided = false;
  if (!decided) {
    decided = true;
    termios settings{};
    const bool echoes = tcgetattr(STDIN_FILENO, &settings) == 0 &&
                        (settings.c_lflag & ECHO) != 0;
    check_bound = echoes && Edit().rl_add_defun("employee-manager-check",
                                                CheckCharacter, kCheckKey) == 0;
  }
  return 0;
}

// The editor's key reader: one whole character per call, as its code
// point, since the editor takes what this gives as a wide character. Under
// a limit, text is checked first, and what would not be kept is refused
// with the bell, so the screen shows the answer exactly; keys of a
// sequence and a quoted key go to the editor as they are.
int ReadKey(FILE* /*stream*/) {
  if (checked) {
    checked = false;
    if (fits) return held_character;
    // Written past the editor, which would hold its own bell until it next
    // draws the line; the bell moves no cursor.
    std::fputc('\a', *Edit().rl_outstream);
    std::fflush(*Edit().rl_outstream);
  }
  for (;;) {
    const int lead = NextTypedByte();
    if (lead < 0) return -1;
    const int key = DecodeKey(lead, NextTypedByte);
    const KeyState state = key_state;
    key_state = KeyState::kPlain;
    const bool sequence_goes_on =
        (state == KeyState::kEscape && (key == '[' || key == 'O')) ||
        (state == KeyState::kSequence && (key < 0x40 || key > 0x7E));
    if (sequence_goes_on) {
      key_state = KeyState::kSequence;
    } else if (state == KeyState::kPlain && key == kEscape) {
      key_state = KeyState::kEscape;
    } else if (state == KeyState::kPlain && key == kQuote) {
      key_state = KeyState::kQuoted;
    }
    if (state != KeyState::kPlain) return key;
    // Ctrl-^ itself is taken by the binding, so typed it does nothing.
    if (key == kCheckKey && check_bound) continue;
    if (line_limit == 0 || !check_bound || !IsText(key)) return key;
    held_character = key;
    return kCheckKey;
  }
}

// Only a file name has anything to complete. The whole line is the word, so
// a name with spaces completes as one; what is offered is inserted as it
// is, with nothing after it (a folder's "/" is part of its name).
char** CompleteAnswer(const char* typed, int /*start*/, int /*end*/) {
  *Edit().rl_attempted_completion_over = 1;
  *Edit().rl_completion_append_character = '\0';
  if (asking != Question::kFileName) return nullptr;
  const std::vector<std::string> names = FileNameCompletions(typed);
  if (names.empty()) return nullptr;
  return CompletionList(names);
}

}  // namespace

bool LineEditorLoads() { return LoadLibEdit() != nullptr; }

bool SelectUtf8CharacterType() {
  return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr ||
         std::setlocale(LC_CTYPE, "C.utf8") != nullptr;
}

LineEditorInput::LineEditorInput(PromptHoldingBuf& output) : output_(output) {
  const LibEdit& edit = Edit();
  // The editor's own signal handlers would pass each signal on to the whole
  // process group, the shell that started the program included; the
  // program handles them itself (platform/posix/signals.h), and the editor
  // reads its keys through ReadKey(), which redraws when asked to. Both are
  // set before anything starts the editor.
  *edit.rl_catch_signals = 0;
  *edit.rl_getc_function = ReadKey;
  // Before listing more names than this the editor would ask "y or n" and
  // read the answer with getc(3), past ReadKey() and so deaf to every
  // signal: it lists them all instead, and never asks.
  *edit.rl_completion_query_items = INT_MAX;
  *edit.rl_readline_name = "employee-manager";
  *edit.rl_instream = stdin;
  *edit.rl_outstream = stdout;
  *edit.rl_attempted_completion_function = CompleteAnswer;
  *edit.rl_basic_word_break_characters = "";
  *edit.rl_completer_word_break_characters = nullptr;
  edit.stifle_history(static_cast<int>(kHistoryLength));
  // When the terminal can insert characters, the editor inserts a key typed
  // before two or more double-width characters that way and then puts the
  // cursor one column too far right (its own count, not the terminal's).
  // Without those capabilities it rewrites the rest of the line, which it
  // counts right.
  for (const char* capability :
       {"settc IC \"\"", "settc ic \"\"", "settc im \"\""}) {
    edit.rl_parse_and_bind(capability);
  }
  *edit.rl_startup_hook = BindLimitedInsert;
}

// The editor holds one history: it is given the list of the question being
// asked whenever that changes.
void LineEditorInput::ShowHistoryOf(Question question) {
  if (question == shown_history_) return;
  Edit().clear_history();
  for (const std::string& line : histories_[question])
    Edit().add_history(line.c_str());
  shown_history_ = question;
}

void LineEditorInput::Remember(const std::string& line) {
  std::deque<std::string>& history = histories_[shown_history_];
  history.push_back(line);
  Edit().add_history(line.c_str());
  if (history.size() > kHistoryLength) history.pop_front();
}

// The editor gives nothing at Ctrl-D, at Ctrl-C (its read interrupted) and
// when the terminal goes away; errno can be stale after any of them, so the
// interrupt flag and the terminal itself tell which it was.
int LineEditorInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (stopped()) return traits_type::eof();
  if (TakeInterrupt()) return Stop(InputStop::kInterrupted, 0);
  const std::string prompt = output_.TakePrompt();
  asking = question_;
  line_limit = limit_;
  key_state = KeyState::kPlain;
  checked = false;
  ShowHistoryOf(question_);
  const std::unique_ptr<char, FreeLine> typed(Edit().readline(prompt.c_str()));
  if (!typed) {
    if (TakeInterrupt()) return Stop(InputStop::kInterrupted, 0);
    return StopAtNothingRead(STDIN_FILENO);
  }
  line_ = typed.get();
  if (!line_.empty()) Remember(line_);
  line_ += '\n';
  setg(line_.data(), line_.data(), line_.data() + line_.size());
  return traits_type::to_int_type(*gptr());
}
