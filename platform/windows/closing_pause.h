// A console window that Windows made for the program alone (it was started
// from Explorer or a shortcut) closes the moment the program ends, before
// its last message can be read: there the program asks for a key first. A
// console that the program shares with the shell it was started from (cmd,
// PowerShell) stays open by itself, and a script or a pipe has no one to
// press a key, so nothing waits there.
#ifndef PLATFORM_WINDOWS_CLOSING_PAUSE_H_
#define PLATFORM_WINDOWS_CLOSING_PAUSE_H_

#include <streambuf>

/// The console window as the pause needs it; only these calls are the
/// system's, so the pause can be tested with a console of one's own.
class PausingConsole {
 public:
  /// What the console reported.
  enum class Event {
    kKeyPressed,  ///< A key went down, Ctrl-C included.
    kOther,       ///< A key let go, the mouse, the focus, a resize.
    kGone,        ///< Nothing more can come.
  };

  virtual ~PausingConsole() = default;
  /// How many processes the console serves (GetConsoleProcessList); 0 when
  /// it cannot tell.
  virtual unsigned long AttachedProcesses() = 0;
  /// Drops whatever was typed and not read.
  virtual void DropTypedAhead() = 0;
  /// Waits for the next thing the console reports.
  virtual Event NextEvent() = 0;
};

/// When `console` serves this program alone, shows the closing prompt on
/// `screen` (CP949) and waits until a key is pressed.
void PauseIfWindowIsOwn(PausingConsole& console, std::streambuf& screen);

#endif  // PLATFORM_WINDOWS_CLOSING_PAUSE_H_
