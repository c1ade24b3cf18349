// mintty, Git Bash and other MSYS2 and Cygwin terminals are no Windows
// console: a program started there without ConPTY gets named pipes, the
// terminal's pseudo-terminal, for its standard streams. They speak UTF-8
// and a person types into them, so they are recognised by their pipe names
// (\msys-<hex>-pty<N>-from-master, \cygwin-<hex>-pty<N>-to-master, ...) and
// served as a Linux terminal is.
#ifndef PLATFORM_WINDOWS_MSYS_PTY_H_
#define PLATFORM_WINDOWS_MSYS_PTY_H_

#include <windows.h>

#include <string_view>

/// True when `pipe_name` (as FileNameInfo gives it) is the name of an MSYS
/// or Cygwin pseudo-terminal's pipe; an anonymous pipe's name never is.
bool IsMsysPtyName(std::wstring_view pipe_name);

/// True when `handle` is a pipe of an MSYS or Cygwin pseudo-terminal.
bool IsMsysPty(HANDLE handle);

#endif  // PLATFORM_WINDOWS_MSYS_PTY_H_
