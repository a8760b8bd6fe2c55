// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/UnixFiles.h"

namespace zabuki::test {

// Makes the FIFO and the change of owner with one system call each, where any failure, such as an
// existing path, gives false.
bool MakeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

bool RunsAsRoot() { return ::geteuid() == 0; }

bool GiveToNobody(const std::filesystem::path& folder) {
  return ::chown(folder.c_str(), 65534, 65534) == 0;
}

}  // namespace zabuki::test
