// The fuzzing target for the save path: a session read from standard input,
// as the piped-input target runs it, with the system calls of its saves
// failing where the fuzzer's first bytes say. Byte 0: bit 0 makes every save
// write a named temporary file, bits 1 to 3 how many calls fail; then two
// bytes for each: which of the saves' calls fails, counted from the start,
// and with which error. The rest is the session.
//
// The program's calls are wrapped at link time (ld --wrap): only calls on
// descriptors a save opened (for writing, or its folder) and the link,
// rename and unlink calls are counted, so reading the code page tables or
// writing standard output never fails.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <vector>

/// The program's own main(), built under this name for the fuzzing targets.
int RunEmployeeManager(int argc, char** argv);

namespace {

struct Failure {
  unsigned call;
  int error;
};

constexpr int kErrors[] = {EIO,    ENOSPC, EDQUOT, EACCES,       EPERM, EINTR,
                           EROFS,  EEXIST, ENOENT, ENAMETOOLONG, EXDEV, EBUSY,
                           EINVAL, EBADF,  EFBIG,  ENOTSUP};
constexpr std::size_t kMostFailures = 7;
constexpr int kMostDescriptors = 1024;

Failure failures[kMostFailures];
std::size_t failure_count = 0;
unsigned calls = 0;
bool tracked[kMostDescriptors];

// Counts one call of a save: the error it must fail with, or 0.
int Injected() {
  const unsigned call = calls++;
  for (std::size_t i = 0; i < failure_count; ++i) {
    if (failures[i].call == call) return failures[i].error;
  }
  return 0;
}

bool Tracked(int descriptor) {
  return descriptor >= 0 && descriptor < kMostDescriptors &&
         tracked[descriptor];
}

int Fail(int error) {
  errno = error;
  return -1;
}

// A save opens its folder, its new file and a device or FIFO it writes in
// place; nothing else the program opens is written or a folder.
bool OpenedBySave(int flags) {
  return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_DIRECTORY)) != 0;
}

int Track(int descriptor, bool save) {
  if (save && descriptor >= 0 && descriptor < kMostDescriptors) {
    tracked[descriptor] = true;
  }
  return descriptor;
}

std::vector<char> ReadAll(int descriptor) {
  std::vector<char> bytes;
  char piece[4096];
  for (ssize_t got = read(descriptor, piece, sizeof piece); got > 0;
       got = read(descriptor, piece, sizeof piece)) {
    bytes.insert(bytes.end(), piece, piece + got);
  }
  return bytes;
}

}  // namespace

extern "C" {

// NOLINTBEGIN(readability-identifier-naming): the names ld --wrap gives.
int __real_open(const char* path, int flags, ...);
int __real_openat(int folder, const char* path, int flags, ...);
ssize_t __real_write(int descriptor, const void* bytes, size_t count);
int __real_fsync(int descriptor);
int __real_close(int descriptor);
int __real_fchmod(int descriptor, mode_t mode);
int __real_fchown(int descriptor, uid_t owner, gid_t group);
int __real_fsetxattr(int descriptor, const char* name, const void* value,
                     size_t size, int flags);
int __real_linkat(int from_folder, const char* from, int to_folder,
                  const char* to, int flags);
int __real_renameat(int from_folder, const char* from, int to_folder,
                    const char* to);
int __real_unlinkat(int folder, const char* path, int flags);

int __wrap_open(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const auto mode = static_cast<mode_t>(va_arg(rest, int));
  va_end(rest);
  const bool save = OpenedBySave(flags);
  const int error = save ? Injected() : 0;
  if (error != 0) return Fail(error);
  return Track(__real_open(path, flags, mode), save);
}

int __wrap_openat(int folder, const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const auto mode = static_cast<mode_t>(va_arg(rest, int));
  va_end(rest);
  const bool save = OpenedBySave(flags);
  const int error = save ? Injected() : 0;
  if (error != 0) return Fail(error);
  return Track(__real_openat(folder, path, flags, mode), save);
}

ssize_t __wrap_write(int descriptor, const void* bytes, size_t count) {
  const int error = Tracked(descriptor) ? Injected() : 0;
  if (error != 0) return Fail(error);
  return __real_write(descriptor, bytes, count);
}

int __wrap_fsync(int descriptor) {
  const int error = Tracked(descriptor) ? Injected() : 0;
  return error != 0 ? Fail(error) : __real_fsync(descriptor);
}

// As on Linux, a close that fails has closed the descriptor all the same.
int __wrap_close(int descriptor) {
  if (!Tracked(descriptor)) return __real_close(descriptor);
  tracked[descriptor] = false;
  const int error = Injected();
  const int closed = __real_close(descriptor);
  return error != 0 ? Fail(error) : closed;
}

int __wrap_fchmod(int descriptor, mode_t mode) {
  const int error = Tracked(descriptor) ? Injected() : 0;
  return error != 0 ? Fail(error) : __real_fchmod(descriptor, mode);
}

int __wrap_fchown(int descriptor, uid_t owner, gid_t group) {
  const int error = Tracked(descriptor) ? Injected() : 0;
  return error != 0 ? Fail(error) : __real_fchown(descriptor, owner, group);
}

int __wrap_fsetxattr(int descriptor, const char* name, const void* value,
                     size_t size, int flags) {
  const int error = Tracked(descriptor) ? Injected() : 0;
  return error != 0 ? Fail(error)
                    : __real_fsetxattr(descriptor, name, value, size, flags);
}

int __wrap_linkat(int from_folder, const char* from, int to_folder,
                  const char* to, int flags) {
  const int error = Injected();
  return error != 0 ? Fail(error)
                    : __real_linkat(from_folder, from, to_folder, to, flags);
}

int __wrap_renameat(int from_folder, const char* from, int to_folder,
                    const char* to) {
  const int error = Injected();
  return error != 0 ? Fail(error)
                    : __real_renameat(from_folder, from, to_folder, to);
}

int __wrap_unlinkat(int folder, const char* path, int flags) {
  const int error = Injected();
  return error != 0 ? Fail(error) : __real_unlinkat(folder, path, flags);
}
// NOLINTEND(readability-identifier-naming)

}  // extern "C"

int main(int argc, char** argv) {
  const std::vector<char> input = ReadAll(STDIN_FILENO);
  std::size_t at = 0;
  if (!input.empty()) {
    const auto plan = static_cast<unsigned char>(input[at++]);
    if ((plan & 1) != 0) setenv("EMPLOYEE_MANAGER_NAMED_TEMPORARY", "1", 1);
    const std::size_t wanted = (plan >> 1) & 7;
    while (failure_count < wanted && at + 1 < input.size()) {
      const auto call = static_cast<unsigned char>(input[at]);
      const auto error = static_cast<unsigned char>(input[at + 1]);
      failures[failure_count++] = {
          call, kErrors[error % (sizeof kErrors / sizeof kErrors[0])]};
      at += 2;
    }
  }
  // The session as a file on standard input, as a script is read.
  const int session = memfd_create("session", 0);
  if (session < 0 ||
      (at < input.size() &&
       __real_write(session, input.data() + at, input.size() - at) < 0) ||
      lseek(session, 0, SEEK_SET) != 0 || dup2(session, STDIN_FILENO) < 0) {
    return 0;
  }
  __real_close(session);
  return RunEmployeeManager(argc, argv);
}
