// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "tests/hardening-linux/ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zabuki::hardening {

namespace {

// On Linux `ru_maxrss` is a high-water mark in kilobytes that does not fall when memory is freed,
// so two readings bracket the growth between them.
long MaxRssKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A pipe may take fewer bytes than offered, so the view shrinks by what each write accepted until
// it is empty.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool WriteFileText(const char* path, std::string_view text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, text);
  // The close comes first in the expression so that the descriptor is released even when the write
  // failed.
  return ::close(fd) == 0 && ok;
}

}  // namespace

// `fn` works on a forked copy of memory: its changes are lost to the parent, and only the returned
// string and the two memory readings come back.
ChildResult InChild(const std::function<std::string()>& fn) {
  ChildResult result;
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return result;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return result;
  }
  if (pid == 0) {
    ::close(pipeEnds[0]);
    const long start = MaxRssKilobytes();
    const std::string output = fn();
    const std::string measures =
        std::to_string(start) + " " + std::to_string(MaxRssKilobytes()) + "\n";
    // _exit: nothing of the parent's test state runs again in the child.
    ::_exit(WriteAll(pipeEnds[1], measures + output) ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  std::string received;
  char buffer[4096];
  // Reading to end of file must precede `waitpid`: a child with more output than the pipe holds
  // would block in write and never exit.
  for (;;) {
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  // Only the first newline splits: "5000 9000\n0 1 3\nwhy" gives start 5000, peak 9000 and output
  // "0 1 3\nwhy".
  const auto newline = received.find('\n');
  if (newline != std::string::npos) {
    std::sscanf(received.c_str(), "%ld %ld", &result.startKilobytes, &result.peakKilobytes);
    result.output = received.substr(newline + 1);
  }
  return result;
}

// Moves the calling process itself into the new namespace; an empty string means success,
// otherwise the text names the failed step.
std::string EnterPrivateMounts() {
  // Read before `unshare`, because in a new user namespace the ids are unmapped until the maps are
  // written.
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  // Root with CAP_SYS_ADMIN needs only the mount namespace; anyone else (a container's root
  // without it included) can try a user namespace in which it is root.
  if (uid != 0 || ::unshare(CLONE_NEWNS) != 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      return std::string("no private mount namespace: unshare(CLONE_NEWUSER | CLONE_NEWNS): ") +
             std::strerror(errno);
    // The kernel refuses an unprivileged `gid_map` write until `setgroups` is denied. With uid
    // 1000 the map "0 1000 1" makes that one user root inside.
    if (!WriteFileText("/proc/self/setgroups", "deny") ||
        !WriteFileText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteFileText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return std::string("user namespace maps: ") + std::strerror(errno);
  }
  // Mounts made from here on stay in this namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("mount --make-rprivate /: ") + std::strerror(errno);
  return {};
}

}  // namespace zabuki::hardening
