#include "platform/register_files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/descriptor.h"
#include "platform/posix/file_name_speller.h"

namespace register_files {
namespace {

std::string FolderOf(const std::string& name) {
  const std::string::size_type slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

}  // namespace

// SQLite takes ":memory:" and the empty name as a database of its own in
// memory; a relative name that starts with "./" is always a file.
std::optional<std::string> SystemName(const std::string& cp949_name,
                                      NameSpelling spelling) {
  if (cp949_name.empty()) return std::nullopt;
  char spelled[PATH_MAX];
  FileNameSpeller speller;
  if (speller.Spell(cp949_name.c_str(), spelling, spelled, sizeof spelled) !=
      0) {
    return std::nullopt;
  }
  const std::string name(spelled);
  if (name.front() == '/') return name;
  return "./" + name;
}

std::optional<std::size_t> ReadStart(const std::string& name, char* bytes,
                                     std::size_t size, int& error) {
  const Descriptor file(open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    error = errno;
    return std::nullopt;
  }
  struct stat status {};
  if (fstat(file.get(), &status) != 0) {
    error = errno;
    return std::nullopt;
  }
  if (S_ISDIR(status.st_mode)) {
    error = EISDIR;
    return std::nullopt;
  }
  std::size_t got = 0;
  while (got < size) {
    const ssize_t read_now = read(file.get(), bytes + got, size - got);
    if (read_now == 0) break;
    if (read_now < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return std::nullopt;
    }
    got += static_cast<std::size_t>(read_now);
  }
  return got;
}

// The register holds resident numbers: its file, and the journal files
// SQLite makes with the same rights beside it, are the owner's alone.
int CreatePrivate(const std::string& name) {
  if (unlink(name.c_str()) != 0 && errno != ENOENT) return errno;
  const Descriptor file(
      open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (file.get() < 0) return errno;
  // The rights are set whatever the umask allows, never wider than 0600.
  if (fchmod(file.get(), 0600) != 0) return errno;
  return 0;
}

// link() never replaces a file, so a register another run has just made
// under the same name is kept; the folder is synced so that the name
// survives a power cut once the run has been told it is there.
int Publish(const std::string& made, const std::string& target) {
  if (link(made.c_str(), target.c_str()) != 0) return errno;
  unlink(made.c_str());
  const Descriptor folder(
      open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return errno;
  if (fsync(folder.get()) != 0 && errno != EINVAL) return errno;
  return 0;
}

void Remove(const std::string& name) { unlink(name.c_str()); }

bool SameFile(const char* cp949_name, NameSpelling spelling,
              const std::string& name) {
  char spelled[PATH_MAX];
  FileNameSpeller speller;
  if (speller.Spell(cp949_name, spelling, spelled, sizeof spelled) != 0) {
    return false;
  }
  struct stat typed {};
  struct stat known {};
  return stat(spelled, &typed) == 0 && stat(name.c_str(), &known) == 0 &&
         typed.st_dev == known.st_dev && typed.st_ino == known.st_ino;
}

}  // namespace register_files
