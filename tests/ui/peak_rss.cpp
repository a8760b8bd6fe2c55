// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// peak_rss [--address-space-mb N] PROGRAM [ARG...]
// Runs the program as its child, under an address-space limit when one is given, and prints
//   peak-kb K exit E     or     peak-kb K signal S
// with K the child's peak resident memory. The child is forked from this small process: a child
// of a big test process would carry that process's peak into its own figure.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  int first = 1;
  long limitMb = 0;
  if (argc > 2 && std::strcmp(argv[1], "--address-space-mb") == 0) {
    limitMb = std::strtol(argv[2], nullptr, 10);
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: peak_rss [--address-space-mb N] PROGRAM [ARG...]\n");
    return 2;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 1;
  }
  if (pid == 0) {
    if (limitMb > 0) {
      const rlim_t bytes = static_cast<rlim_t>(limitMb) << 20;
      const rlimit limit{bytes, bytes};
      setrlimit(RLIMIT_AS, &limit);
    }
    execv(argv[first], argv + first);
    std::perror(argv[first]);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("wait4");
      return 1;
    }
  }
  if (WIFSIGNALED(status)) {
    std::printf("peak-kb %ld signal %d\n", usage.ru_maxrss, WTERMSIG(status));
  } else {
    std::printf("peak-kb %ld exit %d\n", usage.ru_maxrss, WEXITSTATUS(status));
  }
  return 0;
}
