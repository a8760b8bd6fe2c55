// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "cli/Beside.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/System.h"

namespace zabuki::cli {

namespace fs = std::filesystem;

// Searches a short list of folders for a program and starts the first regular file it finds there.
// The folder of this executable comes first, then the others in the order given. If none has it,
// the message on err lists the places tried.
int RunBeside(const std::string& program, const std::vector<std::string>& otherFolders, char** argv,
              std::ostream& err) {
  const fs::path folder = OwnPath(argv[0]).parent_path();
  const fs::path name = ExecutableName(program);
  std::vector<fs::path> places{folder / name};
  for (const std::string& other : otherFolders) {
    // Normalizing makes equal places compare equal: with the executable in /opt/bin, "../bin"
    // becomes /opt/bin again and is not tried or listed twice.
    const fs::path place = (folder / fs::path(other) / name).lexically_normal();
    if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
  }
  for (const fs::path& place : places) {
    std::error_code error;
    // With an error code, a folder that cannot be examined counts as a miss instead of throwing,
    // and the search goes on.
    if (fs::is_regular_file(place, error)) return StartWithOurArguments(place, argv, err);
  }
  err << "zabuki-cli: " << program << " が見つかりません:";
  for (const fs::path& place : places) {
    const std::u8string text = place.u8string();
    err << " " << std::string(text.begin(), text.end());
  }
  err << "\n";
  return 1;
}

}  // namespace zabuki::cli
