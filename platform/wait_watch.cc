/*
 * Keeps one watcher for the whole program and a flag that stops calls made inside BeforeWaiting
 * from reaching it again.
 */
#include "platform/wait_watch.h"

namespace {

WaitWatcher* watching = nullptr;
bool telling = false;

}  // namespace

void WatchWaits(WaitWatcher* watcher) { watching = watcher; }

bool WaitsWatched() { return watching != nullptr && !telling; }

void MayWait() {
  if (watching == nullptr || telling) return;
  telling = true;
  watching->BeforeWaiting();
  telling = false;
}
