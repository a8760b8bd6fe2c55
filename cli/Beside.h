// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Runs another program of zabuki, with this process's arguments after the program name, and
// gives back its exit code. It is run from two places only: beside this executable when that
// is the build tree it was built in, and the helpers' folder of an installed tree (given
// relative to this executable's folder; "." on Windows, where helpers stay beside it). A copy
// of zabuki-cli elsewhere runs nothing planted beside it.
//
// The program, and every folder from it up to the top of its tree (the build tree, or the
// folder both the executable's and the helpers' folders are in), must be owned by root or by
// this user and not be writable by others; otherwise it is refused with the reason.

#include <ostream>
#include <string>

namespace zabuki::cli {

struct HelperPlaces {
  std::string installed;              // the helpers' folder, relative to this executable's folder
  std::string buildFolder, buildTop;  // where this executable and its helpers are built
};

// On Unix the program takes the place of this process and this never returns unless it cannot
// be started; then the reason is on err and the result is 1.
int RunBeside(const std::string& program, const HelperPlaces& places, char** argv,
              std::ostream& err);

}  // namespace zabuki::cli
