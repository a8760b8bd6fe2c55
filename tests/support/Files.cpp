// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "tests/support/Files.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "tests/support/Failure.h"

namespace zabuki::test {

// Converts between paths and UTF-8 strings and does the tests' file work. ReadBytes, WriteBytes
// and ScratchFolder report trouble through Fail, which returns to them, so the caller goes on with
// what they leave: an empty string, or a scratch folder with an empty path.
fs::path Utf8Path(std::string_view text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8Name(const fs::path& path) {
  const std::u8string name = path.filename().u8string();
  return std::string(name.begin(), name.end());
}

std::string Utf8Text(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string ReadBytes(const fs::path& path, const std::source_location& where) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // An empty file is no failure: it opens, yields no bytes and comes back as an empty string.
  if (!in.is_open() || in.bad()) {
    Fail("cannot read " + Utf8Text(path), where);
    return {};
  }
  return bytes;
}

void WriteBytes(const fs::path& path, std::string_view bytes, const std::source_location& where) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so a write refused only now still shows in the check
  // below; the destructor would swallow it.
  out.close();
  if (!out) Fail("cannot write " + Utf8Text(path), where);
}

std::set<std::string> EntriesOf(const fs::path& folder) {
  std::set<std::string> names;
  // Goes one level deep: a subfolder counts as one name, its contents are not listed.
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(Utf8Name(entry.path()));
  return names;
}

fs::path Fixture(std::string_view name) { return Utf8Path(ZABUKI_TEST_DATA) / Utf8Path(name); }

ScratchFolder::ScratchFolder() {
  // Shared by the whole process, so two names differ even if the random part repeats.
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  if (error) {
    Fail("no temporary folder: " + error.message());
    return;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate =
        temporary / ("zabuki-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
    // A folder that already exists gives false with no error set, which leads to the next attempt;
    // a real error ends the loop.
    if (fs::create_directory(candidate, error)) {
      path_ = std::move(candidate);
      return;
    }
    if (error) {
      Fail("cannot make a scratch folder " + Utf8Text(candidate) + ": " + error.message());
      return;
    }
  }
  Fail("no free scratch folder name in " + Utf8Text(temporary));
}

ScratchFolder::~ScratchFolder() {
  // Empty when the constructor failed, so there is nothing to remove.
  if (path_.empty()) return;
  std::error_code ignored;
  // A test may leave its folder read-only; the owner (or root) can always open it up again.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

}  // namespace zabuki::test
