// libedit, loaded the first time a terminal needs the line editor rather
// than when the program starts: a run from a script or a pipe never pays
// for loading and relocating it (and the libraries it needs in turn). The
// program's package therefore names libedit among its dependencies itself.
#ifndef PLATFORM_POSIX_LIBEDIT_H_
#define PLATFORM_POSIX_LIBEDIT_H_

#include <editline/readline.h>

/// The parts of libedit's readline interface the line editor uses: its
/// functions, and the addresses of its variables.
struct LibEdit {
  decltype(&::readline) readline;
  decltype(&::add_history) add_history;
  decltype(&::clear_history) clear_history;
  decltype(&::stifle_history) stifle_history;
  decltype(&::rl_parse_and_bind) rl_parse_and_bind;
  decltype(&::rl_readline_name) rl_readline_name;
  decltype(&::rl_instream) rl_instream;
  decltype(&::rl_outstream) rl_outstream;
  decltype(&::rl_attempted_completion_function)
      rl_attempted_completion_function;
  decltype(&::rl_attempted_completion_over) rl_attempted_completion_over;
  decltype(&::rl_completion_append_character) rl_completion_append_character;
  decltype(&::rl_completion_query_items) rl_completion_query_items;
  decltype(&::rl_basic_word_break_characters) rl_basic_word_break_characters;
  decltype(&::rl_completer_word_break_characters)
      rl_completer_word_break_characters;
  decltype(&::rl_catch_signals) rl_catch_signals;
  decltype(&::rl_getc_function) rl_getc_function;
  decltype(&::rl_resize_terminal) rl_resize_terminal;
  decltype(&::rl_forced_update_display) rl_forced_update_display;
  decltype(&::rl_prep_terminal) rl_prep_terminal;
  decltype(&::rl_deprep_terminal) rl_deprep_terminal;
  decltype(&::rl_add_defun) rl_add_defun;
  decltype(&::rl_line_buffer) rl_line_buffer;
  decltype(&::rl_startup_hook) rl_startup_hook;
};

/// libedit, loaded on the first call and kept to the end of the run; null
/// when this system cannot load it, or it lacks one of the parts.
const LibEdit* LoadLibEdit();

#endif  // PLATFORM_POSIX_LIBEDIT_H_
