// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "sheetfile/SaveTemporaries.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace zabuki::fileaccess {

// Makes and recognises temporary file names that tie a file to its save target and process. The
// stem depends only on the prefix and the target's last path component, so equal names in
// different folders share it. The counter and the set of swept stems last for the whole process,
// guarded by an atomic and a mutex.
std::string TemporaryStem(std::string_view prefix, const std::filesystem::path& target) {
  std::uint32_t hash = 2166136261u;  // FNV-1a over the bytes (or UTF-16 units) of the name
  const std::filesystem::path name = target.filename();
  for (const auto unit : name.native()) {
    auto value = static_cast<std::uint32_t>(unit);
    // Where char is signed, a byte such as 0x82 would otherwise sign-extend and change the hash.
    if constexpr (sizeof(unit) == 1) value &= 0xFF;
    hash = (hash ^ value) * 16777619u;
  }
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(hash));
  return std::string(prefix) + text + "-";
}

unsigned NextTemporaryNumber() {
  static std::atomic<unsigned> counter{0};
  return counter++;
}

bool TemporaryProcess(std::string_view rest, unsigned long& processId) {
  if (!rest.ends_with(".tmp")) return false;
  rest.remove_suffix(4);
  const std::size_t dash = rest.find('-');
  // Leaves exactly one dash with digits on both sides: "12-0.tmp" passes with id 12, "12-.tmp" and
  // "1-2-3.tmp" fail.
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() ||
      rest.find_first_not_of("0123456789-") != std::string_view::npos ||
      rest.find('-', dash + 1) != std::string_view::npos || dash > 10)
    return false;
  processId = 0;
  for (const char c : rest.substr(0, dash)) processId = processId * 10 + (c - '0');
  return processId != 0;
}

bool FirstSweepOf(const std::filesystem::path& folder, const std::string& stem) {
  static std::mutex mutex;
  static std::set<std::pair<std::filesystem::path, std::string>> swept;
  const std::lock_guard<std::mutex> lock(mutex);
  // Paths compare as spelled, so two spellings of one folder count separately.
  return swept.emplace(folder, stem).second;
}

}  // namespace zabuki::fileaccess
