// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "cli/Beside.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/System.h"

namespace zabuki::cli {

namespace fs = std::filesystem;

namespace {

// In C++20 u8string holds char8_t, which a std::string does not take directly; the copy keeps the
// UTF-8 bytes.
std::string Text(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

struct Place {
  fs::path helper;
  fs::path top;  // the folder up to which the helper's folders must be safe
};

// The deepest folder that holds both.
fs::path CommonFolder(const fs::path& a, const fs::path& b) {
  fs::path common;
  // Compares part by part and stops at the first difference: /opt/z/bin and /opt/z/libexec give
  // /opt/z.
  for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end() && *i == *j; ++i, ++j)
    common /= *i;
  return common;
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // Asks the file system, so two spellings of one folder match. A folder that cannot be looked up
  // counts as different.
  return !a.empty() && !b.empty() && fs::equivalent(a, b, error);
}

// Why the helper at this place must not run, or nothing. Links are followed first, so that what
// is checked is what would run.
std::optional<std::string> WhyNotRun(const Place& place) {
  std::error_code error;
  const fs::path helper = fs::canonical(place.helper, error);
  if (error) return Text(place.helper) + ": " + error.message();
  const fs::path top = fs::canonical(place.top, error);
  if (error) return Text(place.top) + ": " + error.message();
  // Below /opt/z, /opt/z/libexec/h gives libexec/h, while /usr/h gives ../../usr/h and is refused.
  // Passing this test means the climb below must meet top.
  const fs::path inside = helper.lexically_relative(top);
  if (inside.empty() || *inside.begin() == "..")
    return Text(helper) + " は " + Text(top) + " の外にあります";
  // Checks the helper itself first, then each parent, top included. The root is its own parent, so
  // the second test in the break keeps the loop finite.
  for (fs::path at = helper;; at = at.parent_path()) {
    if (const std::optional<std::string> why = UnsafeForHelpers(at)) return Text(at) + " " + *why;
    if (at == top || at == at.parent_path()) break;
  }
  return std::nullopt;
}

}  // namespace

int RunBeside(const std::string& program, const HelperPlaces& places, char** argv,
              std::ostream& err) {
  const fs::path folder = OwnPath(argv[0]).parent_path();
  const fs::path name = ExecutableName(program);
  std::vector<Place> candidates;
  if (SameFolder(folder, fs::u8path(places.buildFolder)))
    candidates.push_back({folder / name, fs::u8path(places.buildTop)});
  // With "../libexec", /opt/z/bin leads to /opt/z/libexec. Both paths are normalized because
  // CommonFolder compares names and does not resolve "..".
  const fs::path installed = (folder / fs::u8path(places.installed)).lexically_normal();
  candidates.push_back({installed / name, CommonFolder(folder.lexically_normal(), installed)});
  for (const Place& place : candidates) {
    std::error_code error;
    if (!fs::is_regular_file(place.helper, error)) continue;
    // The first candidate that exists decides. If it is refused the run ends here, without falling
    // back to the next place.
    if (const std::optional<std::string> why = WhyNotRun(place)) {
      err << "zabuki-cli: " << Text(place.helper) << " を起動しません（" << *why << "）。\n";
      return 1;
    }
    return StartWithOurArguments(place.helper, argv, err);
  }
  err << "zabuki-cli: " << program << " が見つかりません:";
  for (const Place& place : candidates) err << " " << Text(place.helper);
  err << "\n";
  return 1;
}

}  // namespace zabuki::cli
