// Portable: declarations only, nothing to implement.
// File names as the file system spells them. A name is typed, and kept, as
// code page 949 bytes; the file system takes UTF-8 names unless the user's
// locale names a Korean legacy codeset, so that a table saved as 사원목록.txt
// is listed and found under that name. Which spelling applies is decided
// once, by the console, and handed to the dialogue that saves, which hands
// it to SaveFile() (platform/file_save.h) with the typed name.
#ifndef PLATFORM_NAME_SPELLING_H_
#define PLATFORM_NAME_SPELLING_H_

/// How the user's system spells file names.
enum class NameSpelling {
  kUtf8,   ///< The CP949 name converted to UTF-8.
  kCp949,  ///< The typed bytes as they are.
};

#endif  // PLATFORM_NAME_SPELLING_H_
