// Implemented per platform: platform/{posix,windows}/wait_check.cc.
// Whether a read or a write on a descriptor would wait: asked only while
// someone watches for waits (platform/wait_watch.h), so that what must not
// be held while the program waits is let go then and only then.
#ifndef PLATFORM_WAIT_CHECK_H_
#define PLATFORM_WAIT_CHECK_H_

#include <cstddef>

/// False when a read of `descriptor` is sure to find input already there.
bool ReadMayWait(int descriptor);

/// False when a write of `size` bytes to `descriptor` is sure to go through
/// at once: a regular file, or a pipe with room for it.
bool WriteMayWait(int descriptor, std::size_t size);

#endif  // PLATFORM_WAIT_CHECK_H_
