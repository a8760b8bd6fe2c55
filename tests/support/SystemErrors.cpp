// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "tests/support/SystemErrors.h"

#include "sheetfile/SheetFileReasons.h"

namespace zabuki::test {

std::u16string SystemText(SystemError error) {
#ifdef _WIN32
  return reasons::SystemText(error.windows);
#else
  return reasons::SystemText(error.posix);
#endif
}

}  // namespace zabuki::test
