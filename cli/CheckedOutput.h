// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// An output stream over a C file that remembers the first write that failed, so that a full
// disk, a closed descriptor or a broken device is reported instead of lost.

#include <cstdio>
#include <optional>
#include <streambuf>

namespace zabuki::cli {

class CheckedOutput final : public std::streambuf {
public:
  explicit CheckedOutput(std::FILE* file) : file_(file) {}
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;

  // Flushes and closes the file. The errno value of the first write, flush or close that
  // failed, or nothing when every byte went out.
  std::optional<int> Finish();

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

private:
  void Fail();

  std::FILE* file_;
  std::optional<int> error_;
};

}  // namespace zabuki::cli
