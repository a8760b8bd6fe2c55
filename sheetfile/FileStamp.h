// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// What a sheet file was when the window last read or wrote it, so that a Save can tell whether
// someone else (another window, another program) has written it since.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace zabuki {

struct FileStamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified{};
  std::uint64_t hash = 0;  // of the bytes
  bool operator==(const FileStamp&) const = default;
};

// FNV-1a over the bytes, to go on from the hash of the bytes before them.
inline constexpr std::uint64_t kStartHash = 14695981039346656037ull;
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t hash = kStartHash);

// The size and modification time of the file now, with the hash given; nothing when the path
// names no file.
std::optional<FileStamp> StampWith(const std::filesystem::path& path, std::uint64_t hash);

enum class OnDisk {
  AsStamped,  // nobody has written the file since
  Changed,    // its size, time or bytes differ
  Gone,       // no file there any more: a Save loses nobody's work
};

// Compares the file with the stamp: its size and time first, and its bytes only when those two
// agree (a write within the time's resolution keeps them).
OnDisk CompareWithDisk(const std::filesystem::path& path, const FileStamp& stamp);

}  // namespace zabuki
