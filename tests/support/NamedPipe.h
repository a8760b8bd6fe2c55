// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A named pipe that lives as long as the object, for the rule that a path that is no file is
// refused: on POSIX systems a FIFO in the given folder, on Windows a pipe \\.\pipe\… of this
// process waiting for a client (NamedPipePosix.cpp, NamedPipeWin32.cpp). Reading it would wait
// for a writer that never comes, so a reader that does not refuse it hangs the test.

#include <filesystem>
#include <source_location>
#include <string>

namespace zabuki::test {

class NamedPipe {
public:
  explicit NamedPipe(const std::filesystem::path& folder,
                     const std::source_location& where = std::source_location::current());
  ~NamedPipe();
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // What a refusal calls it: "名前付きパイプ" for a FIFO, "デバイス" on Windows, which tells no
  // pipe from another device.
  const std::u16string& Kind() const { return kind_; }

private:
  std::filesystem::path path_;
  std::u16string kind_;
  void* handle_ = nullptr;  // the server end on Windows
};

}  // namespace zabuki::test
