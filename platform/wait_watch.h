// Portable: platform/wait_watch.cc.
// The moments the program may wait on something outside it: a read of
// standard input, which waits for input that has not come yet, and a write
// to a pipe, a terminal or a device, which waits while the reader is behind.
// Whoever must not hold anything while the program waits (a register's
// open transaction) is told just before each.
#ifndef PLATFORM_WAIT_WATCH_H_
#define PLATFORM_WAIT_WATCH_H_

/// Told before the program may wait.
class WaitWatcher {
 public:
  virtual ~WaitWatcher() = default;
  /// The program may wait next; whatever is held must be let go now.
  virtual void BeforeWaiting() = 0;
};

/// Makes `watcher` the one told, or none when null.
void WatchWaits(WaitWatcher* watcher);

/// True while a watcher is to be told, and so it is worth asking whether
/// the program may wait at all.
bool WaitsWatched();

/// Tells the watcher, if there is one, that the program may wait next. What
/// the watcher does then (it may write on standard error) tells nobody again.
void MayWait();

#endif  // PLATFORM_WAIT_WATCH_H_
