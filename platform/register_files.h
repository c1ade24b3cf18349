// Implemented per platform: platform/{posix,windows}/register_files.cc.
// The files of a register kept between runs, as the platform names and
// makes them. A register file is named on the command line in code page 949
// and handed to SQLite in the spelling its library takes; a new one is made
// whole under another name and only then given its own, so no run ever
// finds half a register under that name.
#ifndef PLATFORM_REGISTER_FILES_H_
#define PLATFORM_REGISTER_FILES_H_

#include <cstddef>
#include <optional>
#include <string>

#include "platform/name_spelling.h"

namespace register_files {

/// The name the SQLite library takes for the file typed as `cp949_name`,
/// never one of its own special names; nothing when it names no file.
std::optional<std::string> SystemName(const std::string& cp949_name,
                                      NameSpelling spelling);

/// Reads up to `size` bytes from the start of the file `name`, into
/// `bytes`; gives how many, or nothing with the system's error number in
/// `error`.
std::optional<std::size_t> ReadStart(const std::string& name, char* bytes,
                                     std::size_t size, int& error);

/// Makes `name` an empty file that only its owner may read and write,
/// replacing a file of that name; 0 or the system's error number.
int CreatePrivate(const std::string& name);

/// Gives the file `made` the name `target` and takes its own away, unless
/// a file named `target` exists: then `made` is left as it is and the
/// result is EEXIST. 0 once the new name is on the disk, or the system's
/// error number.
int Publish(const std::string& made, const std::string& target);

/// Removes the file `name` if there is one.
void Remove(const std::string& name);

/// True when the name typed as `cp949_name` and spelled as `spelling` says
/// is the file `name` (the same file, whatever the names).
bool SameFile(const char* cp949_name, NameSpelling spelling,
              const std::string& name);

}  // namespace register_files

#endif  // PLATFORM_REGISTER_FILES_H_
