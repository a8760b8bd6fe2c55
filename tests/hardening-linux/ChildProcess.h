// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Running a piece of a test in a forked child: for a size limit, a private mount namespace,
// another user, or a measure of peak memory.

#include <functional>
#include <string>

namespace zabuki::hardening {

struct ChildResult {
  bool exited = false;      // ended by returning, not by a signal
  int signal = 0;           // the signal that ended it, if one did
  std::string output;       // what the function returned
  long peakKilobytes = 0;   // the child's peak resident memory (ru_maxrss)
  long startKilobytes = 0;  // the same measure when the function began
};

// Runs fn in a forked child and hands back what it returned. A crash or a sanitizer report in
// the child shows as exited == false.
ChildResult InChild(const std::function<std::string()>& fn);

// In a child: a mount namespace of its own, with a user namespace when not root, so that mounts
// made there vanish with the child. Empty on success, otherwise why it cannot be had.
std::string EnterPrivateMounts();

}  // namespace zabuki::hardening
