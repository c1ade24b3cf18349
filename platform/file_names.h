// File names as the file system spells them. A name is typed, and kept, as
// code page 949 bytes; the file system takes UTF-8 names unless the user's
// locale names a Korean legacy codeset, so that a table saved as 사원목록.txt
// is listed and found under that name. Which spelling applies is decided
// once, by the console, and handed to the dialogue that saves.
#ifndef PLATFORM_FILE_NAMES_H_
#define PLATFORM_FILE_NAMES_H_

#include <optional>
#include <string>

/// How the user's system spells file names.
enum class NameSpelling {
  kUtf8,   ///< The CP949 name converted to UTF-8.
  kCp949,  ///< The typed bytes as they are.
};

/// The file system's name for the typed `cp949_name` spelled as `spelling`
/// says, or nothing when the name is not valid CP949 and so names no file.
/// (Windows names are UTF-16, spelled here in UTF-8 whatever the code page;
/// its console always asks for kUtf8.)
std::optional<std::string> FileSystemName(const char* cp949_name,
                                          NameSpelling spelling);

#endif  // PLATFORM_FILE_NAMES_H_
