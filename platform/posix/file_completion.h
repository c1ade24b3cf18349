// The names Tab offers at the file-name question: files and folders as they
// are on disk, never quoted or escaped, a folder's with its "/". The line
// editor works in UTF-8 and the answer is read as code page 949, so only a
// name that comes back unchanged from CP949 is offered: any other would
// name a different file, or none. A name holding a control byte is left out
// too, since the editor lists the choices straight to the terminal.
#ifndef PLATFORM_POSIX_FILE_COMPLETION_H_
#define PLATFORM_POSIX_FILE_COMPLETION_H_

#include <string>
#include <vector>

/// Every path that completes `typed` (UTF-8): the folder part as typed
/// ("." when there is none) with each entry whose name starts with the rest,
/// a folder's followed by "/", sorted. Names starting with "." only when
/// the rest starts with one; never "." and "..".
std::vector<std::string> FileNameCompletions(const std::string& typed);

/// The longest front that all of `names` share, ending between UTF-8
/// characters.
std::string SharedFront(const std::vector<std::string>& names);

#endif  // PLATFORM_POSIX_FILE_COMPLETION_H_
