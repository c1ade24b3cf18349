// An open file descriptor, owned: closed when its owner ends.
#ifndef PLATFORM_POSIX_DESCRIPTOR_H_
#define PLATFORM_POSIX_DESCRIPTOR_H_

#include <unistd.h>

#include <cerrno>

/// Owns `descriptor`, which may be -1 for none.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (descriptor_ >= 0) close(descriptor_);
  }

  int get() const { return descriptor_; }
  /// Closes it now; the system's error number, or 0.
  int Close() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return close(descriptor) == 0 ? 0 : errno;
  }

 private:
  int descriptor_;
};

#endif  // PLATFORM_POSIX_DESCRIPTOR_H_
