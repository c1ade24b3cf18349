#include "platform/wait_check.h"

// Windows tells neither for a pipe without a read or write of its own, so
// every read and write is taken as one that may wait.
bool ReadMayWait(int) { return true; }

bool WriteMayWait(int, std::size_t) { return true; }
