/*
 * Loads the line editing library at run time and collects the addresses of its functions and
 * variables in one table, so the program can start without it. LoadLibEdit() is the way in: its
 * first call runs Load(), which opens the library and looks up each symbol through Find(). The
 * result is all or nothing: a null pointer means that the library or one of the symbols could not
 * be found.
 */
#include "platform/posix/libedit.h"

#include <dlfcn.h>

namespace {

// The library's name is its ABI's: the one the package depends on.
constexpr char kLibEdit[] = "libedit.so.2";

// The type comes from the field passed in and dlsym() knows nothing of it, so a field declared
// with the wrong type compiles and fails only in use. For a variable the result is its address,
// not its value.
template <typename Pointer>
bool Find(void* library, const char* name, Pointer& pointer) {
  pointer = reinterpret_cast<Pointer>(dlsym(library, name));
  return pointer != nullptr;
}

LibEdit* Load() {
  // Never closed: the editor's state lives to the end of the run.
  void* const library = dlopen(kLibEdit, RTLD_NOW | RTLD_LOCAL);
  // Without the library there is no table, and the caller must manage without line editing.
  if (library == nullptr) return nullptr;
  // Static, because its address is handed out and must outlast this call.
  static LibEdit edit;
  // The chain stops at the first missing symbol and leaves the later fields unset, so a partly
  // filled table must not be returned.
  const bool found =
      Find(library, "readline", edit.readline) &&
      Find(library, "add_history", edit.add_history) &&
      Find(library, "clear_history", edit.clear_history) &&
      Find(library, "stifle_history", edit.stifle_history) &&
      Find(library, "rl_parse_and_bind", edit.rl_parse_and_bind) &&
      Find(library, "rl_readline_name", edit.rl_readline_name) &&
      Find(library, "rl_instream", edit.rl_instream) &&
      Find(library, "rl_outstream", edit.rl_outstream) &&
      Find(library, "rl_attempted_completion_function",
           edit.rl_attempted_completion_function) &&
      Find(library, "rl_attempted_completion_over",
           edit.rl_attempted_completion_over) &&
      Find(library, "rl_completion_append_character",
           edit.rl_completion_append_character) &&
      Find(library, "rl_completion_query_items",
           edit.rl_completion_query_items) &&
      Find(library, "rl_basic_word_break_characters",
           edit.rl_basic_word_break_characters) &&
      Find(library, "rl_completer_word_break_characters",
           edit.rl_completer_word_break_characters) &&
      Find(library, "rl_catch_signals", edit.rl_catch_signals) &&
      Find(library, "rl_getc_function", edit.rl_getc_function) &&
      Find(library, "rl_resize_terminal", edit.rl_resize_terminal) &&
      Find(library, "rl_forced_update_display",
           edit.rl_forced_update_display) &&
      Find(library, "rl_prep_terminal", edit.rl_prep_terminal) &&
      Find(library, "rl_deprep_terminal", edit.rl_deprep_terminal) &&
      Find(library, "rl_add_defun", edit.rl_add_defun) &&
      Find(library, "rl_line_buffer", edit.rl_line_buffer) &&
      Find(library, "rl_startup_hook", edit.rl_startup_hook);
  return found ? &edit : nullptr;
}

}  // namespace

const LibEdit* LoadLibEdit() {
  // Initialised once, even with several threads calling. A failure is kept too: later calls return
  // null without trying again.
  static const LibEdit* const loaded = Load();
  return loaded;
}
