// A regular file is never written in place: the new content goes to a file
// of its own in the same folder and replaces the old one by rename once it
// is complete and on the disk. That file has no name while it is written
// (O_TMPFILE), so nothing is left behind whatever ends the program; it gets
// one just before the rename, with fatal signals held off in between (only
// SIGKILL in that moment can leave it). Where
// the file system cannot make such a file, it is made under a name that the
// signal handlers remove. A symbolic link saves into the file it leads to
// and is kept. Devices and FIFOs, which hold nothing to keep, are written in
// place; so are the program's own standard output and error, through the
// console.
#include "platform/file_save.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "platform/control_shown.h"
#include "platform/descriptor_streams.h"
#include "platform/messages.h"
#include "platform/posix/descriptor.h"
#include "platform/posix/file_name_speller.h"
#include "platform/posix/file_rights.h"
#include "platform/posix/signals.h"
#include "platform/system_errors.h"
#include "platform/utf8_streams.h"

namespace {

#ifdef EMPLOYEE_CONFINED_SAVES
// A build that a fuzzer drives may only write inside its own folder.
constexpr bool kConfined = true;
#else
constexpr bool kConfined = false;
#endif

constexpr int kMostLinksFollowed = 40;
constexpr int kMostNameTries = 100;
// Set, when the program starts, to make every save use a named temporary
// file, as where the file system has no unnamed ones.
constexpr char kNamedTemporaryVariable[] = "EMPLOYEE_MANAGER_NAMED_TEMPORARY";
constexpr char kTemporaryPrefix[] = ".em-";
constexpr mode_t kPrivate = S_IRUSR | S_IWUSR;

// The named temporary file the signal handlers remove: its folder and name
// are written before `named_armed` is set.
int named_folder = -1;
char named_name[16];
volatile std::sig_atomic_t named_armed = 0;

void RemoveNamedTemporary() {
  if (named_armed != 0) unlinkat(named_folder, named_name, 0);
}

// Everything a save needs, taken once, so that a save succeeds whenever the
// disk has room, even when memory has run out.
struct Reserve {
  Reserve()
      : force_named(std::getenv(kNamedTemporaryVariable) != nullptr),
        new_file_mode(NewFileMode()),
        file(-1),
        to_utf8(file),
        shown_utf8(to_utf8),
        shown_cp949(file) {
    AddSignalCleanup(RemoveNamedTemporary);
  }

  // What a new file gets: everyone's read and write, less the umask.
  static mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) & ~mask;
  }

  FileNameSpeller speller;
  const bool force_named;
  const mode_t new_file_mode;
  FdOutput file;
  // A terminal saved to is shown the table as the console's own output is:
  // in UTF-8 or CP949, control bytes as "?".
  Utf8Output to_utf8;
  ControlShownBuf shown_utf8;
  ControlShownBuf shown_cp949;
  char name[PATH_MAX];  // the name as the file system spells it
  char path[PATH_MAX];  // where it leads once links are followed
  char link[PATH_MAX];
  char folder[PATH_MAX];  // the folder part of `path`
  char temporary[sizeof named_name];
  AttributeRoom attributes;
};

Reserve& TheReserve() {
  static Reserve reserve;
  return reserve;
}

SaveResult Failed(int error) {
  return {SaveEnd::kFailed, SystemErrorText(error)};
}

SaveResult Refused(const char* reason) { return {SaveEnd::kFailed, reason}; }

// Writes what `write` makes through `sink`, the reserve's file or its
// conversion, and on to the descriptor the file was opened on; gives the
// system's error number of the first failed write, or 0. However it ends,
// the reserve's file is left writing nowhere, holding nothing.
int WriteThrough(Reserve& reserve, std::streambuf& sink,
                 const std::function<void(std::ostream&)>& write) {
  struct Detach {
    FdOutput& file;
    ~Detach() {
      file.StopWhen(nullptr);
      file.Reopen(-1);
    }
  } detach{reserve.file};
  {
    std::ostream out(&sink);
    write(out);
    out.flush();
  }
  if (&sink == &reserve.shown_utf8) reserve.to_utf8.Finish();
  reserve.file.pubsync();
  return reserve.file.ErrorNumber();
}

bool SameFile(int descriptor, const struct stat& status) {
  struct stat open_file;
  return fstat(descriptor, &open_file) == 0 &&
         open_file.st_dev == status.st_dev && open_file.st_ino == status.st_ino;
}

// Which of the program's standard streams `status` is, or -1. Standard input
// counts unless it is a character device (a terminal, /dev/null), which
// writing cannot harm: a script or a pipe being read must never be written.
int StandardStreamOf(const struct stat& status) {
  const bool input = SameFile(STDIN_FILENO, status);
  if (input && !S_ISCHR(status.st_mode)) return STDIN_FILENO;
  if (SameFile(STDOUT_FILENO, status)) return STDOUT_FILENO;
  if (SameFile(STDERR_FILENO, status)) return STDERR_FILENO;
  return -1;
}

SaveResult ThroughStream(std::ostream& stream,
                         const std::function<void(std::ostream&)>& write) {
  stream.flush();
  write(stream);
  stream.flush();
  return {SaveEnd::kWritten, nullptr};
}

// Opening without blocking fails at once on a FIFO with no reader; the
// writes themselves then block as usual, until the reader takes them or
// Ctrl-C at a terminal abandons them. Nothing is truncated: a device or a
// FIFO has nothing to truncate.
SaveResult WriteInPlace(Reserve& reserve, const char* path, bool utf8_terminal,
                        const ConsoleStreams& console,
                        const std::function<void(std::ostream&)>& write) {
  Descriptor file(open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return Failed(errno);
  struct stat status;
  if (fstat(file.get(), &status) != 0) return Failed(errno);
  // Whatever took the name since it was looked at must not be overwritten.
  if (S_ISREG(status.st_mode)) return Failed(EEXIST);
  const int flags = fcntl(file.get(), F_GETFL);
  if (flags == -1 || fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) == -1) {
    return Failed(errno);
  }
  const bool terminal = isatty(file.get()) == 1;
  // What the console wrote comes before the table on the same screen.
  if (terminal) console.out.flush();
  reserve.file.Reopen(file.get());
  reserve.file.StopWhen(InterruptPending);
  std::streambuf* sink = &reserve.file;
  if (terminal) {
    sink = utf8_terminal ? &reserve.shown_utf8 : &reserve.shown_cp949;
  }
  const int error = WriteThrough(reserve, *sink, write);
  const int closed = file.Close();
  if (error != 0) return Failed(error);
  if (closed != 0) return Failed(closed);
  return {SaveEnd::kWritten, nullptr};
}

// In a sticky folder (/tmp) anyone may make a link but only its owner may
// remove it: a link there that is neither the user's nor the folder
// owner's may have been planted to make the save replace a file of the
// user's choosing. The kernel refuses to follow one only where
// fs.protected_symlinks says so; the save refuses it everywhere. `folder`
// is room for the folder's name.
bool PlantedLink(const char* path, const struct stat& link, char* folder) {
  const char* const slash = std::strrchr(path, '/');
  if (slash == nullptr) {
    std::memcpy(folder, ".", 2);
  } else {
    const std::size_t length =
        std::max<std::size_t>(static_cast<std::size_t>(slash - path), 1);
    std::memcpy(folder, path, length);
    folder[length] = '\0';
  }
  struct stat holder;
  return stat(folder, &holder) == 0 && (holder.st_mode & S_ISVTX) != 0 &&
         link.st_uid != geteuid() && link.st_uid != holder.st_uid;
}

// Follows every symbolic link from `path`, rewriting it in place; a loop or
// a link that cannot be read is left for the save to meet. Sets `planted`
// and stops at a link that may have been planted (see PlantedLink()).
int FollowLinks(char* path, char* link, char* folder, bool& planted) {
  planted = false;
  for (int hop = 0; hop < kMostLinksFollowed; ++hop) {
    struct stat status;
    if (lstat(path, &status) != 0 || !S_ISLNK(status.st_mode)) return 0;
    if (PlantedLink(path, status, folder)) {
      planted = true;
      return 0;
    }
    const ssize_t length = readlink(path, link, PATH_MAX);
    if (length <= 0) return 0;
    if (length >= PATH_MAX) return ENAMETOOLONG;
    const auto size = static_cast<std::size_t>(length);
    char* const slash = std::strrchr(path, '/');
    const std::size_t kept = link[0] == '/' || slash == nullptr
                                 ? 0
                                 : static_cast<std::size_t>(slash - path) + 1;
    if (kept + size >= PATH_MAX) return ENAMETOOLONG;
    std::memcpy(path + kept, link, size);
    path[kept + size] = '\0';
  }
  return 0;
}

// A fresh name for the temporary file, ".em-" and six letters.
void NewTemporaryName(char* name) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static unsigned counter = 0;
  unsigned char noise[6] = {};
  if (getrandom(noise, sizeof noise, GRND_NONBLOCK) !=
      static_cast<ssize_t>(sizeof noise)) {
    for (unsigned char& byte : noise) {
      byte = static_cast<unsigned char>(getpid() + counter++ * 131);
    }
  }
  std::memcpy(name, kTemporaryPrefix, sizeof kTemporaryPrefix - 1);
  char* letter = name + sizeof kTemporaryPrefix - 1;
  for (const unsigned char byte : noise) {
    *letter++ = kLetters[byte % (sizeof kLetters - 1)];
  }
  *letter = '\0';
}

// The new file, in the folder open on `folder`: unnamed when the file
// system can, else named and armed for the signal handlers. Gives the
// descriptor, or -1 with errno set. Only its owner may read it while it is
// written, whoever may read the file it replaces: it gets its own rights
// once it is complete.
int MakeNewFile(Reserve& reserve, int folder, bool& named) {
  named = false;
  if (!reserve.force_named) {
    const int file =
        openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kPrivate);
    if (file >= 0 ||
        (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
      return file;
    }
  }
  for (int tries = 0; tries < kMostNameTries; ++tries) {
    NewTemporaryName(reserve.temporary);
    const FatalSignalsHeld held;
    const int file = openat(folder, reserve.temporary,
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivate);
    if (file >= 0) {
      std::memcpy(named_name, reserve.temporary, sizeof named_name);
      named_folder = folder;
      named_armed = 1;
      named = true;
      return file;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// Gives the unnamed file a name in its folder. /proc/self/fd works for any
// user; the AT_EMPTY_PATH form is the way where /proc is not mounted.
int LinkNewFile(Reserve& reserve, int file, int folder) {
  char proc_path[32];
  std::snprintf(proc_path, sizeof proc_path, "/proc/self/fd/%d", file);
  for (int tries = 0; tries < kMostNameTries; ++tries) {
    NewTemporaryName(reserve.temporary);
    if (linkat(AT_FDCWD, proc_path, folder, reserve.temporary,
               AT_SYMLINK_FOLLOW) == 0 ||
        (errno == ENOENT &&
         linkat(file, "", folder, reserve.temporary, AT_EMPTY_PATH) == 0)) {
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// The name takes the complete file: between the link and the rename the
// temporary has a name, so fatal signals wait until it is gone again.
int NameAndReplace(Reserve& reserve, int file, int folder, bool named,
                   const char* leaf) {
  const FatalSignalsHeld held;
  if (!named) {
    const int error = LinkNewFile(reserve, file, folder);
    if (error != 0) return error;
  }
  const int error =
      renameat(folder, reserve.temporary, folder, leaf) == 0 ? 0 : errno;
  if (error != 0) unlinkat(folder, reserve.temporary, 0);
  named_armed = 0;
  return error;
}

// Removes the named temporary file, if there is one, unless the rename took
// it.
class NamedTemporaryRemover {
 public:
  explicit NamedTemporaryRemover(int folder, const char* name)
      : folder_(folder), name_(name) {}
  NamedTemporaryRemover(const NamedTemporaryRemover&) = delete;
  NamedTemporaryRemover& operator=(const NamedTemporaryRemover&) = delete;
  ~NamedTemporaryRemover() {
    const FatalSignalsHeld held;
    if (named_armed != 0) unlinkat(folder_, name_, 0);
    named_armed = 0;
  }

 private:
  int folder_;
  const char* name_;
};

// The folder of the target, for every call that follows: any path the system
// takes can be saved, however long the folder's part of it is.
int OpenFolder(Reserve& reserve, const char*& leaf) {
  const char* const slash = std::strrchr(reserve.path, '/');
  leaf = slash == nullptr ? reserve.path : slash + 1;
  if (*leaf == '\0') {
    errno = EISDIR;
    return -1;
  }
  const std::size_t length =
      slash == nullptr ? 0 : std::max<std::size_t>(slash - reserve.path, 1);
  if (length == 0) {
    std::memcpy(reserve.folder, ".", 2);
  } else {
    std::memcpy(reserve.folder, reserve.path, length);
    reserve.folder[length] = '\0';
  }
  int descriptor = open(reserve.folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder one may search and write but not list still takes the file,
  // though it cannot be synced.
  if (descriptor < 0 && errno == EACCES) {
    descriptor = open(reserve.folder, O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  return descriptor;
}

SaveResult Replace(Reserve& reserve, const struct stat* existing,
                   const std::function<void(std::ostream&)>& write) {
  const char* leaf = nullptr;
  const Descriptor folder(OpenFolder(reserve, leaf));
  if (folder.get() < 0) return Failed(errno);
  bool named = false;
  Descriptor file(MakeNewFile(reserve, folder.get(), named));
  if (file.get() < 0) {
    if (errno == EACCES || errno == EPERM) {
      return Refused(Text(Message::kFolderNotWritable));
    }
    return Failed(errno);
  }
  const NamedTemporaryRemover remover(folder.get(), reserve.temporary);
  reserve.file.Reopen(file.get());
  int error = WriteThrough(reserve, reserve.file, write);
  if (error != 0) return Failed(error);
  // After the writes, which take set-id bits and capabilities away from a
  // file that anyone but an administrator writes.
  if (existing != nullptr) {
    const char* const why =
        KeepRights(file.get(), *existing, reserve.path, reserve.attributes);
    if (why != nullptr) return Refused(why);
  } else if (fchmod(file.get(), reserve.new_file_mode) != 0) {
    return Failed(errno);
  }
  if (fsync(file.get()) != 0) return Failed(errno);
  error = NameAndReplace(reserve, file.get(), folder.get(), named, leaf);
  if (error != 0) return Failed(error);
  // Renamed, the table stands under the name: an error from here on only
  // puts in doubt whether it outlives a crash, and is told as that, never
  // as a save that did not happen. The rename itself must reach the disk
  // too; a folder opened only to be searched cannot be synced.
  const int closed = file.Close();
  const int synced = fsync(folder.get()) == 0 || errno == EBADF ? 0 : errno;
  const int doubt = closed != 0 ? closed : synced;
  if (doubt != 0) return {SaveEnd::kReplacedInDoubt, SystemErrorText(doubt)};
  return {SaveEnd::kReplaced, nullptr};
}

}  // namespace

void PrepareSaves() { TheReserve(); }

SaveResult SaveFile(const char* typed_name, NameSpelling spelling,
                    const std::function<void(std::ostream&)>& write,
                    const ConsoleStreams& console) {
  Reserve& reserve = TheReserve();
  if (kConfined &&
      (typed_name[0] == '/' || std::strstr(typed_name, "..") != nullptr)) {
    return Refused(Text(Message::kInvalidName));
  }
  const int spelt = reserve.speller.Spell(typed_name, spelling, reserve.name,
                                          sizeof reserve.name);
  if (spelt == EILSEQ) return Refused(Text(Message::kInvalidName));
  if (spelt != 0) return Failed(spelt);
  if (reserve.name[0] == '\0') return Failed(ENOENT);

  // Before anything follows the name: a planted link is never opened.
  std::memcpy(reserve.path, reserve.name, std::strlen(reserve.name) + 1);
  bool planted = false;
  const int followed =
      FollowLinks(reserve.path, reserve.link, reserve.folder, planted);
  if (planted) return Refused(Text(Message::kPlantedLink));

  // The name as the system resolves it, /proc's links to pipes included.
  struct stat status;
  const bool exists = stat(reserve.name, &status) == 0;
  if (!exists && errno != ENOENT) return Failed(errno);
  if (exists) {
    switch (StandardStreamOf(status)) {
      case STDIN_FILENO:
        return Refused(Text(Message::kIsStandardInput));
      case STDOUT_FILENO:
        return ThroughStream(console.out, write);
      case STDERR_FILENO:
        return ThroughStream(console.err, write);
      default:
        break;
    }
    if (!S_ISREG(status.st_mode)) {
      return WriteInPlace(reserve, reserve.name,
                          spelling == NameSpelling::kUtf8, console, write);
    }
    // Replacing one name of several would part it from the others.
    if (status.st_nlink > 1) return Refused(Text(Message::kOtherLinks));
  }
  if (followed != 0) return Failed(followed);
  // An existing file the user may not write is not his to replace.
  if (exists && faccessat(AT_FDCWD, reserve.path, W_OK, AT_EACCESS) != 0) {
    return Failed(errno);
  }
  return Replace(reserve, exists ? &status : nullptr, write);
}
