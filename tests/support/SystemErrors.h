// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A fault as each system reports it, and the text the file layer gives for it on this one.

#include <cerrno>
#include <string>

namespace zabuki::test {

// The errno value, and the Windows error code (GetLastError), which the file layer reports on
// Windows.
struct SystemError {
  int posix;
  int windows;
};
// Windows: ERROR_FILE_NOT_FOUND 2, ERROR_PATH_NOT_FOUND 3, ERROR_ACCESS_DENIED 5.
constexpr SystemError kNoSuchFile{ENOENT, 2};
constexpr SystemError kNoSuchFolder{ENOENT, 3};
constexpr SystemError kFolderIsAFile{ENOTDIR, 3};
constexpr SystemError kIsAFolder{EISDIR, 5};
constexpr SystemError kReadOnly{EACCES, 5};

std::u16string SystemText(SystemError error);

}  // namespace zabuki::test
