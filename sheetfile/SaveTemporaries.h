// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The temporary files of saves, on every system: how they are named, and which a save may
// take for the leftovers of a save that was killed.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace zabuki::fileaccess {

// What is read or written at a time.
inline constexpr std::size_t kPieceBytes = 64 * 1024;

// A leftover is a temporary file that no save holds and that nobody has written to for this
// long: a save on a file system without locks, or on another machine, writes far more often.
inline constexpr std::chrono::minutes kStaleAfter{5};

// The start of the name of every temporary file of a save of the target: the prefix and a hash
// of the target's name, then "-". Short, as the target's name may already be as long as the
// system allows. The save adds its process id, a counter and ".tmp".
std::string TemporaryStem(std::string_view prefix, const std::filesystem::path& target);

// The stem of the temporary files of the target on this system.
std::string TemporaryStemOf(const std::filesystem::path& target);

// A number for the next temporary file of this process.
unsigned NextTemporaryNumber();

// Whether the name, after the stem, is "<process id>-<counter>.tmp", and the process id.
bool TemporaryProcess(std::string_view rest, unsigned long& processId);

// True the first time this process asks for the folder and the stem, then false: looking
// through a folder of many thousand files costs far more than a save, so a run looks once.
bool FirstSweepOf(const std::filesystem::path& folder, const std::string& stem);

}  // namespace zabuki::fileaccess
