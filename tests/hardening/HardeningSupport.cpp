/*
 * Builds the bytes of a sheet file from its lines, so that a test can spoil one line and leave the
 * rest good, and gives tests a folder of their own to put such files in. Texts pass through Cp
 * into code page 932, while value lines and replaced lines go in raw. Load runs a file over a
 * fixed sheet and compares the outcome with a second, newly built copy of that sheet.
 */
#include "tests/hardening/HardeningSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "core/CodePage.h"
#include "core/Utf.h"

namespace zabuki::hardening {

// A text that cannot be encoded marks the test failed but gives an empty string, so the caller
// still runs on.
std::string Cp(std::u16string_view text) {
  auto bytes = cp932::Encode(text);
  EXPECT_TRUE(bytes) << "not code page 932: " << ToUtf8(text);
  return bytes.value_or(std::string());
}

std::string Line(std::u16string_view text) { return Cp(text) + "\r\n"; }

std::string Head(std::u16string_view memo) {
  std::string bytes = Line(u"【ざぶきのすけ】Ver.1.0") + " 1380 \r\n 2265 \r\n 6420 \r\n 9915 \r\n";
  bytes += Line(memo);
  for (int i = 0; i < 5; ++i) bytes += "RESERVED\r\n";
  return bytes;
}

std::string Row(std::u16string_view memo1, std::u16string_view memo2, std::string_view valueLine) {
  return Line(memo1) + Line(memo2) + std::string(valueLine) + "\r\n" + "\r\n\r\n\r\n\r\n\r\n";
}

// For n = 3 the loop steps past two line ends, and the replacement stops short of the third, so
// the line keeps its CR LF. The bytes must hold at least n lines ended by CR LF.
std::string WithLine(std::string bytes, int n, std::string_view line) {
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) start = bytes.find("\r\n", start) + 2;
  return bytes.replace(start, bytes.find("\r\n", start) - start, line);
}

fs::path Utf8Path(std::string_view text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8Name(const fs::path& path) {
  const std::u8string name = path.filename().u8string();
  return std::string(name.begin(), name.end());
}

// A file that cannot be opened reads as empty, just like an empty file.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::set<std::string> EntriesOf(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(Utf8Name(entry.path()));
  return names;
}

ScratchFolder::ScratchFolder() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate =
        fs::temp_directory_path() /
        ("zabuki-hardening-" + std::to_string(random()) + "-" + std::to_string(counter++));
    std::error_code error;
    // A folder that already exists gives false without an error, and the next attempt draws
    // another name.
    if (fs::create_directory(candidate, error)) {
      path_ = std::move(candidate);
      return;
    }
    if (error) {
      ADD_FAILURE() << "cannot make a scratch folder " << candidate << ": " << error.message();
      return;
    }
  }
  ADD_FAILURE() << "no free scratch folder name in " << fs::temp_directory_path();
}

ScratchFolder::~ScratchFolder() {
  // The path stays empty when the constructor found no folder, so there is nothing to remove.
  if (path_.empty()) return;
  std::error_code ignored;
  // A test may leave its folder read-only; the owner (or root) can always open it up again.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

// Each call must build an equal sheet, since Load compares against a second call.
SheetState SomeSheet() {
  SheetState state;
  state.rows.AppendRow(RowField::Memo1, u"前の行");
  state.rows.AppendRow(250);
  state.rows.AppendRow(RowField::Memo2, u"ﾒﾓ2");
  state.documentTitle = u"前のシート.123";
  state.sheetMemo = u"前のメモ";
  state.geometry = {u" 100 ", u" 200 ", u" 6000 ", u" 9000 "};
  state.Direction(SortKey::Value) = SortDirection::Up;
  return state;
}

Loaded Load(const fs::path& path) {
  Loaded loaded{{}, SomeSheet()};
  loaded.result = LoadSheetFile(loaded.state, path);
  loaded.unchanged = loaded.state == SomeSheet();
  return loaded;
}

}  // namespace zabuki::hardening
