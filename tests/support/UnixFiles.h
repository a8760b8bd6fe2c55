// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// What a test plants that only Unix has: a FIFO at a path, a folder of another user
// (UnixFilesPosix.cpp, UnixFilesWin32.cpp). On Windows each says so and does nothing, and the
// test skips that case with kNoUnixFiles.

#include <filesystem>

namespace zabuki::test {

inline constexpr char kNoUnixFiles[] =
    "Windows has no FIFO at a path and no root to give files away";
inline constexpr char kNoUnixModes[] = "Windows has no Unix modes to open a folder to others";
inline constexpr char kNoUnixLocks[] =
    "Windows has no links at a lock: its lock is a file held open, and QFile::link makes a .lnk";

// A FIFO at the path; false where there is none to make.
bool MakeFifo(const std::filesystem::path& path);
// Whether the tests run as root, who can give a folder to another user.
bool RunsAsRoot();
// Gives the folder to the user nobody; false where that cannot be done.
bool GiveToNobody(const std::filesystem::path& folder);

}  // namespace zabuki::test
