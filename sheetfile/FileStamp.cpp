// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "sheetfile/FileStamp.h"

#include <system_error>

#include "sheetfile/FileAccess.h"

namespace zabuki {

// Tells whether a file on disk is still the one last read or written. The hash of one piece seeds
// the next, so a file hashed in pieces of any length gives the value of its bytes hashed at once.
// Comparing reads the bytes only when size and time still agree with the stamp.
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t hash) {
  for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
  return hash;
}

std::optional<FileStamp> StampWith(const std::filesystem::path& path, std::uint64_t hash) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  const auto modified = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  return FileStamp{size, modified, hash};
}

OnDisk CompareWithDisk(const std::filesystem::path& path, const FileStamp& stamp) {
  std::error_code error;
  // A path that cannot be examined falls through and counts as Changed, not Gone.
  if (!std::filesystem::exists(path, error) && !error) return OnDisk::Gone;
  const std::optional<FileStamp> now = StampWith(path, stamp.hash);
  if (!now || now->size != stamp.size || now->modified != stamp.modified) return OnDisk::Changed;
  std::uint64_t hash = kStartHash;
  const auto failed = fileaccess::ReadInPieces(path, [&hash](std::string_view piece) {
    hash = HashBytes(piece, hash);
    return true;
  });
  return failed || hash != stamp.hash ? OnDisk::Changed : OnDisk::AsStamped;
}

}  // namespace zabuki
