// Times how long a program takes from start to exit with a short input
// through a pipe and its output read through another, as a script runs it.
// A child started from the benchmark script would pay for the interpreter's
// much larger process on every start, so the runs are made from here.
//
// usage: start-time RUNS INPUT PROGRAM [ARG...]; prints the median in ms.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

// One run: the input written whole, the output read to its end. False when
// the program cannot be started or fails.
bool RunOnce(const char* input, char** argv, double& milliseconds) {
  int to_child[2];
  int from_child[2];
  if (pipe(to_child) != 0 || pipe(from_child) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  for (const int descriptor :
       {to_child[0], to_child[1], from_child[0], from_child[1]}) {
    posix_spawn_file_actions_addclose(&actions, descriptor);
  }
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(to_child[0]);
  close(from_child[1]);
  if (spawned == 0) {
    const std::size_t size = std::strlen(input);
    // A program that has gone before reading its input is no failure.
    static_cast<void>(write(to_child[1], input, size));
  }
  close(to_child[1]);
  char discard[65536];
  while (read(from_child[0], discard, sizeof discard) > 0) {
  }
  close(from_child[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child) return false;
  const std::chrono::duration<double, std::milli> took =
      std::chrono::steady_clock::now() - start;
  milliseconds = took.count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s RUNS INPUT PROGRAM [ARG...]\n", argv[0]);
    return 2;
  }
  // A program that exits without reading its input closes the pipe first.
  std::signal(SIGPIPE, SIG_IGN);
  const int runs = std::atoi(argv[1]);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    double milliseconds = 0;
    if (!RunOnce(argv[2], argv + 3, milliseconds)) {
      std::fprintf(stderr, "%s did not run through\n", argv[3]);
      return 1;
    }
    times.push_back(milliseconds);
  }
  if (times.empty()) return 2;
  std::sort(times.begin(), times.end());
  std::printf("%.3f\n", times[times.size() / 2]);
  return 0;
}
