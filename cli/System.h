// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// What differs between the systems zabuki-cli runs on, one file each (SystemPosix.cpp,
// SystemWin32.cpp, chosen by CMake): the arguments and the console (see Console.h), the
// executable's own path, how another program of zabuki is started (see Beside.h) and the Qt
// platform the PDF command draws with.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace zabuki::cli {

// The path of this executable; argv0 where the system tells it no other way.
std::filesystem::path OwnPath(const char* argv0);

// The file name of one of zabuki's programs on this system ("zabuki-cli-pdf.exe" on Windows).
std::filesystem::path ExecutableName(const std::string& program);

// Why a file or folder on the way to a helper makes it unsafe to run (owned by someone other
// than root or this user, or writable by others), or nothing. Windows answers nothing: its
// installed folders are guarded by their access lists.
std::optional<std::string> UnsafeForHelpers(const std::filesystem::path& path);

// Runs the program with this process's arguments after its name, exactly as they came, and
// gives back its exit code. On Unix the program takes the place of this process; this returns
// only when it cannot be started, with the reason on err and 1.
int StartWithOurArguments(const std::filesystem::path& program, char** argv, std::ostream& err);

// The Qt platform that gives the PDF command its fonts without a window or a display:
// "offscreen" on Unix, where it reads the system's fonts; "windows" on Windows, where the
// offscreen platform knows no fonts at all and the system's own shows no window unless asked.
const char* HeadlessQtPlatform();

}  // namespace zabuki::cli
