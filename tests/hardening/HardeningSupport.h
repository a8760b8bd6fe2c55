#pragma once
// What the hardening tests share: sheet file bytes built line by line, a scratch folder, a
// sheet to load over, and running a piece of a test in a child process (for a size limit, a
// private mount namespace, another user, or a measure of peak memory).

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "SheetState.h"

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

std::string ReadBytes(const fs::path& path);
void WriteBytes(const fs::path& path, std::string_view bytes);
std::set<std::string> EntriesOf(const fs::path& folder);
std::u16string SystemText(int errorNumber);

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(std::string_view name) const { return path_ / std::string(name); }

private:
  fs::path path_;
};

// A sheet with rows, memo, title, geometry and sort directions, to load a file over.
SheetState SomeSheet();

struct ChildResult {
  bool exited = false;      // ended by returning, not by a signal
  int signal = 0;           // the signal that ended it, if one did
  std::string output;       // what the function returned
  long peakKilobytes = 0;   // the child's peak resident memory (ru_maxrss)
  long startKilobytes = 0;  // the same measure when the function began
};

// Runs fn in a forked child and hands back what it returned. A crash or a sanitizer report in
// the child shows as exited == false.
ChildResult InChild(const std::function<std::string()>& fn);

// In a child: a mount namespace of its own, with a user namespace when not root, so that mounts
// made there vanish with the child. Empty on success, otherwise why it cannot be had.
std::string EnterPrivateMounts();

}  // namespace zabuki::hardening
