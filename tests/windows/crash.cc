// Writes a line, then crashes: a write through a null pointer that the
// compiler cannot see is null, so the write stays in the program as a real
// access violation rather than being dropped or turned into a trap.
//
// usage: crash.exe
#include <cstdio>

int main() {
  std::puts("crashing now");
  std::fflush(stdout);
  volatile int* volatile target = nullptr;
  *target = 1;
  return 0;
}
