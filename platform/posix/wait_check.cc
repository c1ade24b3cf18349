#include "platform/wait_check.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

bool ReadMayWait(int descriptor) {
  pollfd ready{descriptor, POLLIN, 0};
  return poll(&ready, 1, 0) != 1;
}

// A pipe takes a write whole while its buffer has room for it; what is in
// the buffer is what the reader has not taken yet.
bool WriteMayWait(int descriptor, std::size_t size) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return true;
  if (S_ISREG(status.st_mode)) return false;
  if (!S_ISFIFO(status.st_mode)) return true;
  const int capacity = fcntl(descriptor, F_GETPIPE_SZ);
  int queued = 0;
  if (capacity < 0 || ioctl(descriptor, FIONREAD, &queued) != 0) return true;
  return static_cast<std::size_t>(capacity - queued) < size;
}
