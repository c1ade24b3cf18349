// Loaded into the plain program with LD_PRELOAD, for the fault cases:
// - once the process gets SIGUSR1, every allocation through the C library
//   fails, as when memory has run out for good (frees still work);
// - with FAULT_SHIM_PAUSE_IN_FSYNC set, the first fsync(2) waits a minute
//   first, so that a signal can be sent while a save's new file is complete
//   but has not yet taken the target's name;
// - with FAULT_SHIM_PAUSE_IN_FCHMOD set, so does the first fchmod(2), while
//   the complete new file has not yet been given its rights.
#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>

extern "C" {
// glibc's own allocator, under the names it exports for shims like this one.
void* __libc_malloc(std::size_t size);                           // NOLINT
void* __libc_calloc(std::size_t count, std::size_t size);        // NOLINT
void* __libc_realloc(void* memory, std::size_t size);            // NOLINT
void* __libc_memalign(std::size_t alignment, std::size_t size);  // NOLINT
}

namespace {

constexpr unsigned kPauseSeconds = 60;

volatile std::sig_atomic_t failing = 0;
bool paused = false;

void StartFailing(int) { failing = 1; }

// The first call that `variable` names waits, once in the run.
void PauseOnce(const char* variable) {
  if (!paused && std::getenv(variable) != nullptr) {
    paused = true;
    sleep(kPauseSeconds);
  }
}

void* Refuse() {
  errno = ENOMEM;
  return nullptr;
}

// Installed before the program's main(); SA_RESTART, so the read the
// program waits in goes on.
[[gnu::constructor]] void InstallTrigger() {
  struct sigaction action = {};
  action.sa_handler = StartFailing;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &action, nullptr);
}

}  // namespace

extern "C" {

int fsync(int descriptor) {
  using Fsync = int (*)(int);
  static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  PauseOnce("FAULT_SHIM_PAUSE_IN_FSYNC");
  return real(descriptor);
}

int fchmod(int descriptor, mode_t mode) {
  using Fchmod = int (*)(int, mode_t);
  static const auto real = reinterpret_cast<Fchmod>(dlsym(RTLD_NEXT, "fchmod"));
  PauseOnce("FAULT_SHIM_PAUSE_IN_FCHMOD");
  return real(descriptor, mode);
}

void* malloc(std::size_t size) {
  return failing != 0 ? Refuse() : __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  return failing != 0 ? Refuse() : __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size) {
  return failing != 0 ? Refuse() : __libc_realloc(memory, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
  return failing != 0 ? Refuse() : __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  return memalign(alignment, size);
}

int posix_memalign(void** memory, std::size_t alignment, std::size_t size) {
  void* const got = memalign(alignment, size);
  if (got == nullptr) return ENOMEM;
  *memory = got;
  return 0;
}

}  // extern "C"
