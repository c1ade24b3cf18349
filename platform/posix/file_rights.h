// The rights of a file that a save replaces, given to the file that takes
// its place: owner, group, permission bits and extended attributes (ACLs
// among them). Where they cannot all be kept in a way that locks nobody out,
// the save is refused instead.
#ifndef PLATFORM_POSIX_FILE_RIGHTS_H_
#define PLATFORM_POSIX_FILE_RIGHTS_H_

#include <sys/stat.h>

#include <cstddef>

/// Room for a file's extended attributes, set aside once.
struct AttributeRoom {
  char names[64 * 1024];
  char value[64 * 1024];
};

/// Gives the new file open on `file` the rights of `old`, the file at `path`
/// it is to replace. Null when they were kept, else why not.
const char* KeepRights(int file, const struct stat& old, const char* path,
                       AttributeRoom& room);

#endif  // PLATFORM_POSIX_FILE_RIGHTS_H_
