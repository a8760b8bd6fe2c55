#pragma once
// Small helpers the sheet-file tests share: code page 932 bytes from readable text, a scratch
// folder per test, and reading a folder back.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <string_view>

#include "core/CodePage.h"
#include "core/Utf.h"
#include "sheetfile/SheetFileReasons.h"
#include "tests/support/SheetBytes.h"

namespace zabuki::testing {

namespace fs = std::filesystem;

inline std::string Cp(std::u16string_view text) {
  auto bytes = cp932::Encode(text);
  EXPECT_TRUE(bytes) << "not code page 932: " << ToUtf8(text);
  return bytes.value_or(std::string());
}

// Lines given as UTF-16, each ended by `end`.
inline std::string Lines(std::initializer_list<std::u16string_view> lines,
                         std::string_view end = "\r\n") {
  std::string bytes;
  for (auto line : lines) bytes += Cp(line) + std::string(end);
  return bytes;
}

// The 11 head lines of a good sheet.
inline std::string Head(std::u16string_view memo = u"メモ") {
  return Lines({u"【ざぶきのすけ】Ver.1.0", u" 1380 ", u" 2265 ", u" 6420 ", u" 9915 ", memo,
                u"RESERVED", u"RESERVED", u"RESERVED", u"RESERVED", u"RESERVED"});
}

// A fault as each system reports it: the errno value, and the Windows error code
// (GetLastError), which the file layer reports on Windows.
struct SystemError {
  int posix;
  int windows;
};
// Windows: ERROR_FILE_NOT_FOUND 2, ERROR_PATH_NOT_FOUND 3, ERROR_ACCESS_DENIED 5.
constexpr SystemError kNoSuchFile{ENOENT, 2};
constexpr SystemError kNoSuchFolder{ENOENT, 3};
constexpr SystemError kFolderIsAFile{ENOTDIR, 3};
constexpr SystemError kIsAFolder{EISDIR, 5};
constexpr SystemError kReadOnly{EACCES, 5};

// The text the file layer gives for the fault on this system.
inline std::u16string SystemText(SystemError error) {
#ifdef _WIN32
  return reasons::SystemText(error.windows);
#else
  return reasons::SystemText(error.posix);
#endif
}

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::set<std::string> EntriesOf(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

inline fs::path Fixture(std::string_view name) { return fs::path(ZABUKI_TEST_DATA) / name; }

// A fresh empty folder for one test, removed afterwards.
class ScratchFolder {
public:
  ScratchFolder() {
    static std::atomic<int> counter{0};
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? test->name() : "test";
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    path_ =
        fs::temp_directory_path() / ("zabuki-sheetfile-" + name + "-" + std::to_string(counter++) +
                                     "-" + std::to_string(std::random_device{}()));
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& Path() const { return path_; }
  fs::path operator/(std::string_view name) const { return path_ / name; }

private:
  fs::path path_;
};

inline bool Contains(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}

}  // namespace zabuki::testing
