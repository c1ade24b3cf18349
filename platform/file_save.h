// Saving a file so that a failure never costs the file it replaces: the new
// content is written beside the old file and takes its name only once it is
// complete and on the disk. Names are the file system's own.
#ifndef PLATFORM_FILE_SAVE_H_
#define PLATFORM_FILE_SAVE_H_

#include <functional>
#include <iosfwd>
#include <string>

/// Writes the file `name` with what `write` puts on the stream it is given.
/// True when the whole file was written; on false an existing file is left
/// exactly as it was.
bool SaveFile(const std::string& name,
              const std::function<void(std::ostream&)>& write);

#endif  // PLATFORM_FILE_SAVE_H_
