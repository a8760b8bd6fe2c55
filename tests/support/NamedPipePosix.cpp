// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/Failure.h"
#include "tests/support/NamedPipe.h"

namespace zabuki::test {

// Makes a FIFO in the given folder and unlinks it on destruction; mkfifo refuses a name that
// exists, so a folder holds just one such pipe at a time.
NamedPipe::NamedPipe(const std::filesystem::path& folder, const std::source_location& where)
    : path_(folder / "pipe.123"), kind_(u"名前付きパイプ") {
  if (::mkfifo(path_.c_str(), 0600) != 0)
    Fail("mkfifo " + path_.string() + ": " + std::strerror(errno), where);
}

NamedPipe::~NamedPipe() { ::unlink(path_.c_str()); }

}  // namespace zabuki::test
