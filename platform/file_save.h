// Implemented per platform: platform/{posix,windows}/file_save.cc.
// Saving a file so that a failure never costs the file it replaces: the new
// content is written beside the old file and takes its name only once it is
// complete and on the disk. A save needs no fresh memory: what it needs is
// set aside by PrepareSaves() when the program starts, so the register can
// be saved even after memory has run out.
#ifndef PLATFORM_FILE_SAVE_H_
#define PLATFORM_FILE_SAVE_H_

#include <functional>
#include <iosfwd>

#include "platform/name_spelling.h"

/// How a save ended.
enum class SaveEnd {
  kReplaced,  ///< A regular file now holds the whole content.
  /// As kReplaced, but the system then reported an error while making it
  /// last: it may not outlive a crash or a power cut.
  kReplacedInDoubt,
  kWritten,  ///< Written through a stream or a device: nothing was kept.
  kFailed,   ///< Not saved; the file that was there is as it was.
};

/// How a save ended and, when it failed, why.
struct SaveResult {
  SaveEnd end;
  /// For kFailed: the reason for the system's error number
  /// (platform/system_errors.h) or one of the program's own reasons for
  /// refusing a save (platform/messages.h); for kReplacedInDoubt, the
  /// system's reason. Told in the language of the messages; lasts until
  /// the next save.
  const char* reason;
};

/// The program's standard output and error as the dialogues write them: a
/// name that is one of these streams is written through it.
struct ConsoleStreams {
  std::ostream& out;
  std::ostream& err;
};

/// Sets aside what every save needs. Called once at start; a save made
/// without it prepares itself.
void PrepareSaves();

/// Writes the file the user typed as `typed_name` (CP949, spelled as
/// `spelling` says, which is also how a terminal saved to is spoken to)
/// with what `write` puts on the stream it is given.
SaveResult SaveFile(const char* typed_name, NameSpelling spelling,
                    const std::function<void(std::ostream&)>& write,
                    const ConsoleStreams& console);

#endif  // PLATFORM_FILE_SAVE_H_
