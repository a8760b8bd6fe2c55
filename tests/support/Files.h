// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Files and folders for tests: names given as UTF-8 whatever the system's code page, reads and
// writes that fail the calling test when the system refuses, and a scratch folder per test.

#include <filesystem>
#include <set>
#include <source_location>
#include <string>
#include <string_view>

namespace zabuki::test {

namespace fs = std::filesystem;

// A path from UTF-8 text, and a file name as UTF-8 text.
fs::path Utf8Path(std::string_view text);
std::string Utf8Name(const fs::path& path);
std::string Utf8Text(const fs::path& path);  // the whole path

// The file's bytes; a file that cannot be read fails the test and gives no bytes.
std::string ReadBytes(const fs::path& path,
                      const std::source_location& where = std::source_location::current());
// Creates or replaces the file with exactly these bytes; fails the test when it cannot.
void WriteBytes(const fs::path& path, std::string_view bytes,
                const std::source_location& where = std::source_location::current());
// The names in the folder, as UTF-8.
std::set<std::string> EntriesOf(const fs::path& folder);

// A file of tests/data.
fs::path Fixture(std::string_view name);

// A fresh folder under the system's temporary folder, removed with everything in it, even when
// a test left it or something in it read-only. A name that is taken is tried again with another.
class ScratchFolder {
public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& Path() const { return path_; }
  // A name in the folder, given as UTF-8.
  fs::path operator/(std::string_view name) const { return path_ / Utf8Path(name); }

private:
  fs::path path_;
};

}  // namespace zabuki::test
