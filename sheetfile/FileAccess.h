// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The few file operations the sheet file needs, on the system's own calls so that every failure
// comes back with the system's reason. An empty result means success.

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zabuki::fileaccess {

// What a read takes: regular files only (the window, where a pipe with no writer would hang
// it), or pipes and devices too (a command-line tool reading `<(…)` or /dev/stdin).
enum class Accept { RegularFiles, Streams };

// Hands the bytes of the file to the sink piece by piece until the file ends or the sink
// returns false.
std::optional<std::u16string> ReadInPieces(const std::filesystem::path& path,
                                           const std::function<bool(std::string_view)>& sink,
                                           Accept accept = Accept::RegularFiles);

// The same over the process's standard input, in binary.
std::optional<std::u16string> ReadStandardInput(const std::function<bool(std::string_view)>& sink);

// Writes the bytes (or the pieces one after the other) to a new file in the target's folder,
// flushes it to disk and renames it over the target. On failure the target is as it was and the new
// file is gone.
std::optional<std::u16string> ReplaceAtomically(const std::filesystem::path& target,
                                                std::span<const std::string_view> pieces);
inline std::optional<std::u16string> ReplaceAtomically(const std::filesystem::path& target,
                                                       std::string_view bytes) {
  const std::string_view whole[] = {bytes};
  return ReplaceAtomically(target, whole);
}

// Removes what killed saves of the target left in its folder: temporary files that no save
// holds and that nobody has written to for a while. Once per folder and target in a run.
void SweepSaveLeftovers(const std::filesystem::path& target);

}  // namespace zabuki::fileaccess
