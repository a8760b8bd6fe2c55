// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <windows.h>

#include <atomic>
#include <string>

#include "tests/support/Failure.h"
#include "tests/support/NamedPipe.h"

namespace zabuki::test {

// Windows keeps named pipes in a name space of their own, not in a folder.
NamedPipe::NamedPipe(const std::filesystem::path&, const std::source_location& where)
    : kind_(u"デバイス") {
  static std::atomic<int> made{0};
  path_ = L"\\\\.\\pipe\\zabuki-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(++made) + L".123";
  HANDLE pipe = CreateNamedPipeW(path_.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                 PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) {
    Fail("CreateNamedPipeW failed with error " + std::to_string(GetLastError()), where);
    return;
  }
  handle_ = pipe;
}

NamedPipe::~NamedPipe() {
  if (handle_ != nullptr) CloseHandle(handle_);
}

}  // namespace zabuki::test
