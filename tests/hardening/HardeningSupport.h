#pragma once
// What the hardening tests share: sheet file bytes built line by line, a scratch folder, and a
// sheet to load over.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "core/SheetState.h"
#include "sheetfile/SheetFile.h"

namespace zabuki::hardening {

namespace fs = std::filesystem;

// Code page 932 bytes of the text; the test fails when the text is not code page 932.
std::string Cp(std::u16string_view text);
// One line of the file: the text's bytes and CR LF.
std::string Line(std::u16string_view text);
// The 11 head lines of a good sheet with the given memo.
std::string Head(std::u16string_view memo = u"メモ");
// The 8 lines of a row; the value line is taken as raw bytes.
std::string Row(std::u16string_view memo1, std::u16string_view memo2, std::string_view valueLine);
// The bytes of a file with its line n (from 1) replaced by the given bytes.
std::string WithLine(std::string bytes, int n, std::string_view line);

// A path from UTF-8 text and a file name as UTF-8 text, whatever the system's code page.
fs::path Utf8Path(std::string_view text);
std::string Utf8Name(const fs::path& path);

std::string ReadBytes(const fs::path& path);
void WriteBytes(const fs::path& path, std::string_view bytes);
// The names in the folder, as UTF-8.
std::set<std::string> EntriesOf(const fs::path& folder);

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& Path() const { return path_; }
  fs::path operator/(std::string_view name) const { return path_ / Utf8Path(name); }

private:
  fs::path path_;
};

// A sheet with rows, memo, title, geometry and sort directions, to load a file over.
SheetState SomeSheet();

// A file loaded over SomeSheet(), and whether the sheet is still SomeSheet() afterwards.
struct Loaded {
  ReadResult result;
  SheetState state;
  bool unchanged = false;
};
Loaded Load(const fs::path& path);

}  // namespace zabuki::hardening
