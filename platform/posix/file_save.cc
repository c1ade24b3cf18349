// A name that is a symbolic link saves into the file it leads to and keeps
// the link. A name that is not a regular file (a device, a FIFO) cannot be
// replaced and is written in place, without waiting for a FIFO's reader.
#include "platform/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ostream>
#include <utility>

#include "platform/descriptor_streams.h"

namespace {

#ifdef EMPLOYEE_CONFINED_SAVES
// A build that a fuzzer drives may only write inside its own folder.
constexpr bool kConfined = true;
#else
constexpr bool kConfined = false;
#endif

constexpr int kMostLinksFollowed = 40;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where `path` ends once every symbolic link on the way is followed; a loop
// is left for the open to refuse.
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < kMostLinksFollowed; ++hop) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) break;
    const std::string link(target, static_cast<std::size_t>(length));
    if (link[0] == '/') {
      path = link;
    } else {
      path = FolderOf(path).append(link);
    }
  }
  return path;
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes everything to `descriptor`, which stays open; with `durable`, the
// bytes are on the disk when it returns true.
bool WriteAll(int descriptor, const std::function<void(std::ostream&)>& write,
              bool durable) {
  FdOutput buffer(descriptor);
  std::ostream out(&buffer);
  write(out);
  out.flush();
  if (!out || buffer.ErrorNumber() != 0) return false;
  return !durable || fsync(descriptor) == 0;
}

// Owns an open descriptor; closing it is part of a save's success.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (descriptor_ >= 0) close(descriptor_);
  }

  int get() const { return descriptor_; }
  bool Close() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return close(descriptor) == 0;
  }

 private:
  int descriptor_;
};

// The new file beside the target, removed unless it took the target's name.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string name_template)
      : name_(std::move(name_template)), descriptor_(mkstemp(name_.data())) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (descriptor_.get() >= 0 || !renamed_) unlink(name_.c_str());
  }

  bool IsOpen() const { return descriptor_.get() >= 0; }
  Descriptor& descriptor() { return descriptor_; }
  bool RenameTo(const std::string& path) {
    renamed_ = rename(name_.c_str(), path.c_str()) == 0;
    return renamed_;
  }

 private:
  std::string name_;
  Descriptor descriptor_;
  bool renamed_ = false;
};

bool WriteInPlace(const std::string& path, int flags, bool durable,
                  const std::function<void(std::ostream&)>& write) {
  // Opening without blocking fails at once on a FIFO with no reader; the
  // writes themselves then block as usual.
  Descriptor file(open(path.c_str(), O_WRONLY | O_NONBLOCK | flags, 0666));
  if (file.get() < 0) return false;
  const int status = fcntl(file.get(), F_GETFL);
  const bool written = status != -1 &&
                       fcntl(file.get(), F_SETFL, status & ~O_NONBLOCK) != -1 &&
                       WriteAll(file.get(), write, durable);
  return file.Close() && written;
}

// The new content goes to a file of its own, with a short name so that a
// long target name cannot push it past the limit, and replaces the target
// by rename only once it is complete.
bool Replace(const std::string& path, const struct stat* existing,
             const std::function<void(std::ostream&)>& write) {
  TemporaryFile temporary(FolderOf(path) + ".em-XXXXXX");
  if (!temporary.IsOpen()) {
    // A folder the user may not create files in can still hold a file he
    // may write: that one is written in place, as an ordinary save would.
    const bool may_write_in_place =
        existing != nullptr && (errno == EACCES || errno == EPERM);
    return may_write_in_place && WriteInPlace(path, O_TRUNC, true, write);
  }
  const int descriptor = temporary.descriptor().get();
  const mode_t mode =
      existing != nullptr ? existing->st_mode & 07777 : NewFileMode();
  if (fchmod(descriptor, mode) != 0) return false;
  if (existing != nullptr) {
    // Only an administrator can give the file back to its owner; anyone else
    // saving it owns it already.
    static_cast<void>(fchown(descriptor, existing->st_uid, existing->st_gid));
  }
  return WriteAll(descriptor, write, true) && temporary.descriptor().Close() &&
         temporary.RenameTo(path);
}

}  // namespace

bool SaveFile(const std::string& name,
              const std::function<void(std::ostream&)>& write) {
  if (name.empty()) return false;
  if (kConfined && (name[0] == '/' || name.find("..") != std::string::npos)) {
    return false;
  }
  const std::string path = FollowLinks(name);
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    return errno == ENOENT && Replace(path, nullptr, write);
  }
  if (!S_ISREG(status.st_mode))
    return WriteInPlace(path, O_TRUNC, false, write);
  // An existing file the user may not write is not his to replace.
  if (access(path.c_str(), W_OK) != 0) return false;
  return Replace(path, &status, write);
}
