// Implemented per platform: platform/{posix,windows}/saved_file.cc.
// What a person asked about a save is told: whether the name typed for it
// already belongs to a file, and where the file is, as a full path.
#ifndef PLATFORM_SAVED_FILE_H_
#define PLATFORM_SAVED_FILE_H_

#include <string>

#include "platform/name_spelling.h"

/// True when something already has the name typed as `typed_name` (CP949,
/// spelled as `spelling` says).
bool FileNameTaken(const char* typed_name, NameSpelling spelling);

/// The full path of the file typed as `typed_name`, as CP949; the typed
/// name itself when the system cannot tell the folder it is in.
std::string FullPathOf(const char* typed_name, NameSpelling spelling);

#endif  // PLATFORM_SAVED_FILE_H_
