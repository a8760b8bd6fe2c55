// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Runs another program of zabuki, with this process's arguments after the program name, and
// gives back its exit code. It is looked for in the folder of this executable (a build tree,
// Windows), then in each of the other folders, given relative to that folder (an installed
// tree keeps its helpers out of the user's PATH).

#include <ostream>
#include <string>
#include <vector>

namespace zabuki::cli {

// On Unix the program takes the place of this process and this never returns unless it cannot
// be started; then the reason is on err and the result is 1.
int RunBeside(const std::string& program, const std::vector<std::string>& otherFolders, char** argv,
              std::ostream& err);

}  // namespace zabuki::cli
