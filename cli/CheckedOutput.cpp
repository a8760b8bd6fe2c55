// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "cli/CheckedOutput.h"

#include <cerrno>

namespace zabuki::cli {

void CheckedOutput::Fail() {
  // errno 0 would read as success: some C libraries leave it alone on a short write.
  if (!error_) error_ = errno != 0 ? errno : EIO;
}

CheckedOutput::int_type CheckedOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (error_) return traits_type::eof();
  errno = 0;
  if (std::fputc(traits_type::to_char_type(c), file_) == EOF) {
    Fail();
    return traits_type::eof();
  }
  return c;
}

std::streamsize CheckedOutput::xsputn(const char* s, std::streamsize n) {
  // After a failure nothing more goes out: a later write could land after a gap.
  if (error_ || n <= 0) return 0;
  errno = 0;
  const std::size_t wrote = std::fwrite(s, 1, static_cast<std::size_t>(n), file_);
  if (wrote != static_cast<std::size_t>(n)) Fail();
  return static_cast<std::streamsize>(wrote);
}

int CheckedOutput::sync() {
  if (error_) return -1;
  errno = 0;
  if (std::fflush(file_) != 0) {
    Fail();
    return -1;
  }
  return 0;
}

std::optional<int> CheckedOutput::Finish() {
  if (file_ == nullptr) return error_;
  sync();
  errno = 0;
  // A network file system may report the last write error only when the file is closed.
  const bool failedBefore = std::ferror(file_) != 0;
  if (std::fclose(file_) != 0 || failedBefore) Fail();
  file_ = nullptr;
  return error_;
}

}  // namespace zabuki::cli
