// A save killed half-way leaves its temporary file beside the target. The next save of that
// target removes it; a temporary file of another target, or of a save that is still running,
// stays. The saves are killed for real: a file-size limit stops the child with SIGXFSZ in the
// middle of writing.

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

#include "core/Utf.h"
#include "sheetfile/SheetFile.h"
#include "tests/hardening-linux/ChildProcess.h"
#include "tests/support/Files.h"

namespace zabuki::hardening {
namespace {

using namespace zabuki::test;

RowTable BigRows() {
  std::vector<RowRecord> records(300, RowRecord{std::u16string(200, u'a'), u"b", 1, {}});
  RowTable rows;
  rows.ReplaceRows(std::move(records));
  return rows;
}

// A child that starts saving the sheet at the path and is killed by the system half-way.
bool KilledWhileSaving(const fs::path& path) {
  const ChildResult child = InChild([&] {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    WriteSheetFile(path, {}, u"", BigRows());
    return std::string("saved");
  });
  return !child.exited && child.signal == SIGXFSZ;
}

std::set<std::string> Temporaries(const fs::path& folder) {
  std::set<std::string> names;
  for (const std::string& name : EntriesOf(folder))
    if (name.ends_with(".tmp")) names.insert(name);
  return names;
}

TEST(StaleTemporaries, AreSweptByTheNextSaveOfTheirTarget) {
  ScratchFolder dir;
  ASSERT_TRUE(KilledWhileSaving(dir / "sheet.123"));
  const std::set<std::string> ofSheet = Temporaries(dir.Path());
  ASSERT_EQ(ofSheet.size(), 1u) << "the killed save left no temporary file";
  ASSERT_TRUE(KilledWhileSaving(dir / "other.123"));
  std::set<std::string> ofOther = Temporaries(dir.Path());
  for (const std::string& name : ofSheet) ofOther.erase(name);
  ASSERT_EQ(ofOther.size(), 1u);
  WriteBytes(dir / "notes.tmp", "not ours");

  const WriteResult saved = WriteSheetFile(dir / "sheet.123", {}, u"memo", RowTable{});
  ASSERT_TRUE(saved.ok) << ToUtf8(saved.reason);
  std::set<std::string> left = ofOther;
  left.insert("notes.tmp");
  EXPECT_EQ(Temporaries(dir.Path()), left);
}

TEST(StaleTemporaries, OfASaveStillRunningStay) {
  ScratchFolder dir;
  ASSERT_TRUE(KilledWhileSaving(dir / "sheet.123"));
  const std::set<std::string> before = Temporaries(dir.Path());
  ASSERT_EQ(before.size(), 1u);
  // The same name under the process id of a process that runs: this test's parent.
  const std::string name = *before.begin();
  const auto pidStart = name.find('-', std::string(".zabuki-").size()) + 1;
  const std::string running = name.substr(0, pidStart) + std::to_string(::getppid()) +
                              name.substr(name.find('-', pidStart));
  fs::rename(dir / name, dir / running);

  ASSERT_TRUE(WriteSheetFile(dir / "sheet.123", {}, u"memo", RowTable{}).ok);
  EXPECT_EQ(Temporaries(dir.Path()), std::set<std::string>{running});
}

}  // namespace
}  // namespace zabuki::hardening
