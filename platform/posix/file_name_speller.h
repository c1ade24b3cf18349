// The typed name spelled as the file system takes it, with no memory taken
// at save time (see platform/name_spelling.h for the rule).
#ifndef PLATFORM_POSIX_FILE_NAME_SPELLER_H_
#define PLATFORM_POSIX_FILE_NAME_SPELLER_H_

#include <cstddef>

#include "platform/name_spelling.h"

/// Spells typed names; it takes no memory.
class FileNameSpeller {
 public:
  /// Writes the file system's name for `cp949_name`, spelled as `spelling`
  /// says, into `name`, `size` bytes with its NUL. 0, or ENAMETOOLONG when
  /// it does not fit, or EILSEQ when the name is not valid CP949 and so
  /// names no file.
  int Spell(const char* cp949_name, NameSpelling spelling, char* name,
            std::size_t size);
};

#endif  // PLATFORM_POSIX_FILE_NAME_SPELLER_H_
