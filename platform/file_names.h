// File names as the file system spells them. A name is typed, and kept, as
// code page 949 bytes; the file system takes UTF-8 names unless the user's
// locale names a Korean legacy codeset, so that a table saved as 사원목록.txt
// is listed and found under that name.
#ifndef PLATFORM_FILE_NAMES_H_
#define PLATFORM_FILE_NAMES_H_

#include <optional>
#include <string>

/// The file system's name for the typed `cp949_name`, or nothing when the
/// name is not valid CP949 and so names no file.
std::optional<std::string> FileSystemName(const char* cp949_name);

#endif  // PLATFORM_FILE_NAMES_H_
