// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The recovery copy of an unsaved sheet in the window: when it is written and removed, what it
// holds, the question at the next start, and a folder that cannot be written.

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <functional>

#include <sys/stat.h>

#include "app/ApplicationSetup.h"
#include "core/SheetState.h"
#include "core/qt/QtText.h"
#include "sheetfile/SaveTemporaries.h"
#include "sheetfile/SheetFile.h"
#include "tests/support/QtSkip.h"
#include "tests/support/UnixFiles.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"
#include "ui/input/InputHold.h"
#include "ui/place/Twips.h"
#include "ui/place/WindowPlacement.h"
#include "ui/recovery/RecoveryCopy.h"
#include "ui/recovery/RecoveryPlace.h"
#include "ui/widgets/GridView.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::CopyLock;
using zabuki::ui::RecoveryCopy;
using zabuki::ui::testing::RunQueued;
using zabuki::ui::testing::SampleRow;
using zabuki::ui::testing::Window;
using zabuki::ui::testing::WriteBytes;
using zabuki::ui::testing::WriteSheet;

namespace {

using Plant = std::function<void(const QString& folder, const QString& other)>;

// A file that can't be opened reads as empty, just like one with no bytes, so the tests that care
// whether a file is there ask QFileInfo::exists as well.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What Save would write for the window as it is now.
QByteArray SaveBytes(const Window& w) {
  std::string bytes;
  const zabuki::ui::Twips twips = zabuki::ui::Twips::ForScreen(w.form->screen());
  const zabuki::WriteResult result = zabuki::FormatSheetFile(
      zabuki::ui::OuterGeometry(w.form.get(), twips),
      zabuki::U16(w.Field(names::kSheetMemoField)->text()), w.form->Sheet().rows, bytes);
  return result.ok ? QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())) : QByteArray();
}

// The wait runs the event loop, so the copy's timer can fire. It ends as soon as the file exists
// and says nothing about what the file holds.
bool WaitForCopy(const Window& w) {
  return QTest::qWaitFor([&] { return QFileInfo::exists(w.form->Recovery().OwnCopyPath()); }, 3000);
}

// Plain files of this one folder, sorted by name. Subfolders are left out, and a folder that
// doesn't exist gives an empty list.
QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

}  // namespace

class RecoveryTest : public QObject {
  Q_OBJECT

private:
  // Replaced before each test, which deletes the folder of the test before it.
  std::unique_ptr<QTemporaryDir> state_;
  QString Folder() const { return state_->path() + u"/zabuki"_s; }
  // An empty string means that no copy is left. Records and locks don't match the filter, and
  // copies in the discarded subfolder aren't listed.
  QString Copies() const { return FilesIn(Folder()).filter(u".123"_s).join(u' '); }
  // A copy and record as a process that has ended leaves them.
  QString LeaveCopy(const QString& process, const std::vector<SampleRow>& rows,
                    const QString& record = {}) const {
    // No window has run yet in most callers, so the folder has to be made here.
    QDir().mkpath(Folder());
    const QString copy = RecoveryCopy::CopyPath(Folder(), process);
    WriteSheet(copy, rows, {1500, 1500, 6360, 6060}, u"memo"_s);
    if (!record.isEmpty()) {
      // The record shares the copy's base name: cutting the four characters of ".123" turns
      // recovery-1-1.123 into recovery-1-1.json.
      WriteBytes(copy.left(copy.size() - 4) + u".json"_s, record.toUtf8());
    }
    return copy;
  }

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void init() {
    // Long enough for a row to be typed before the copy is written, short enough that the
    // tests waiting for a copy do not wait for the program's own second.
    Window::recoveryDelay = std::chrono::milliseconds(250);
    state_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_STATE_HOME", QFile::encodeName(state_->path()));
    qputenv("LOCALAPPDATA", QFile::encodeName(state_->path()));
  }

  void aCopyIsWhatSaveWritesAndWaitsASecond() {
    QTemporaryDir user;
    Window::recoveryDelay = std::chrono::milliseconds(RecoveryCopy::kDelayMs);
    Window w;
    const RecoveryCopy& recovery = w.form->Recovery();
    QElapsedTimer since;
    since.start();
    w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}, {u"c"_s, u"d"_s, u"-7.5"_s}});
    w.Type(names::kSheetMemoField, u"memo"_s);
    const QString copy = recovery.OwnCopyPath();
    QVERIFY2(recovery.WritesTried() == 0 && recovery.WritePending() && !QFileInfo::exists(copy),
             "written only after the delay, not at every key");
    QVERIFY(WaitForCopy(w));
    // A timer may run out a little early; a write at a key would come at once.
    QVERIFY2(since.elapsed() >= RecoveryCopy::kDelayMs * 9 / 10,
             qPrintable(QString::number(since.elapsed())));
    QCOMPARE(recovery.WritesTried(), 1);
    QCOMPARE(ReadAll(copy), SaveBytes(w));

    // A later change reaches the copy after the delay too.
    w.TypeAndEnter(names::kNumberField, u"12"_s);
    QCOMPARE(recovery.WritesTried(), 1);
    QVERIFY(recovery.WritePending());
    QVERIFY(ReadAll(copy) != SaveBytes(w));
    QTRY_COMPARE_WITH_TIMEOUT(ReadAll(copy), SaveBytes(w), 3000);
    QCOMPARE(recovery.WritesTried(), 2);

    // Save writes the same bytes to the user's file and leaves no copy.
    const QByteArray before = ReadAll(copy);
    w.platform.QueueFileName(user.filePath(u"mine.123"_s));
    w.Click(names::kSaveButton);
    QCOMPARE(ReadAll(user.filePath(u"mine.123"_s)), before);
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY2(!recovery.WritePending(), "no write is left to come after Save");
    QCOMPARE(Copies(), QString());
    QVERIFY(w.platform.messages.empty());
  }

  // A sort lets events run between its passes, timers too; rows half sorted are not written.
  void aCommandHalfDoneIsNotWritten() {
    Window w;
    w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}});
    const QString copy = w.form->Recovery().OwnCopyPath();
    {
      // The hold stands for a command in progress and lasts to the end of this block.
      const zabuki::ui::InputHold hold;
      const RecoveryCopy& recovery = w.form->Recovery();
      // Either outcome ends the wait: the timer came due and was held back, or a write was wrongly
      // tried, which the next check then reports at once.
      QTRY_VERIFY_WITH_TIMEOUT(recovery.HeldBack() > 0 || recovery.WritesTried() > 0, 3000);
      QCOMPARE(recovery.WritesTried(), 0);
      // The write is put off, not dropped: it must still come once the hold is gone.
      QVERIFY(recovery.WritePending());
      QVERIFY(!QFileInfo::exists(copy));
    }
    QVERIFY(WaitForCopy(w));
    QCOMPARE(ReadAll(copy), SaveBytes(w));
  }

  void closingTheWindowWritesAtOnce() {
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}});
    // Taken before the close, while the window still stands in its place, because its geometry is
    // part of the bytes.
    const QByteArray expected = SaveBytes(w);
    w.form->close();
    QCOMPARE(w.platform.exitCode, std::optional<int>(0));
    // Read with no wait in between, so the copy must be complete by the time close() returns.
    QCOMPARE(ReadAll(w.form->Recovery().OwnCopyPath()), expected);
  }

  // The ways a sheet ends up with nothing to recover.
  void noCopyIsLeft_data() {
    QTest::addColumn<std::function<void(Window&, const QString&)>>("run");
    using Run = std::function<void(Window&, const QString&)>;
    const auto rows = [](Window& w) { w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}}); };
    QTest::newRow("a clean start and close") << Run([](Window&, const QString&) {});
    QTest::newRow("rows then Save") << Run([rows](Window& w, const QString& user) {
      rows(w);
      w.platform.QueueFileName(user + u"/s.123"_s);
      w.Click(names::kSaveButton);
    });
    QTest::newRow("rows then the quit dialog's いいよ") << Run([rows](Window& w, const QString&) {
      rows(w);
      QVERIFY(WaitForCopy(w));
      QDialog* dialog = w.OpenDialog(names::kQuitButton, names::kQuitDialog);
      QVERIFY(dialog);
      QVERIFY(Window::Answer(dialog, names::kYesButton));
      QCOMPARE(w.platform.exitCode, std::optional<int>(0));
    });
    QTest::newRow("rows then clear all") << Run([rows](Window& w, const QString&) {
      rows(w);
      QVERIFY(WaitForCopy(w));
      QDialog* dialog = w.OpenDialog(names::kClearAllButton, names::kClearAllDialog);
      QVERIFY(dialog);
      QVERIFY(Window::Answer(dialog, names::kYesButton));
    });
    QTest::newRow("a file opened and left as it was") << Run([](Window& w, const QString& user) {
      WriteSheet(user + u"/o.123"_s, {{u"p"_s, u"q"_s, 1}});
      w.Open(user + u"/o.123"_s);
    });
    QTest::newRow("rows typed and deleted again") << Run([rows](Window& w, const QString&) {
      rows(w);
      QVERIFY(WaitForCopy(w));
      w.PickCell(1, 3);
      w.Click(names::kDeleteRowButton);
    });
  }

  void noCopyIsLeft() {
    QFETCH(std::function<void(Window&, const QString&)>, run);
    QTemporaryDir user;
    {
      // The block destroys the window before the folder is looked at, so a copy written as late as
      // its destruction would be found too.
      Window w;
      QVERIFY(w.WaitActive());
      run(w, user.path());
      // A failed QVERIFY inside the steps returns only from the lambda, so the failure has to be
      // checked for here.
      if (QTest::currentTestFailed()) return;
      // A write still waiting for its delay has its say before the close.
      QTRY_VERIFY_WITH_TIMEOUT(!w.form->Recovery().WritePending(), 3000);
      w.form->close();
    }
    QCOMPARE(Copies(), QString());
  }

  void aLeftOverCopyDeclinedIsNotAskedAgain() {
    const QString left = LeaveCopy(u"1-1"_s, {{u"a"_s, u"b"_s, 5}, {u"c"_s, u"d"_s, 7}},
                                   uR"({"title":"家計簿.123","folder":"","sort":"DDD"})"_s);
    // Read before the window starts, because the declined copy is moved away from this path.
    const QString when = QFileInfo(left).lastModified().toString(u"yyyy/MM/dd HH:mm"_s);
    {
      // The list holds the answers to the recovery question: here a no.
      Window w(u""_s, u""_s, {false});
      QCOMPARE(w.platform.recoveryQuestions,
               QStringList{u"前回保存されずに終わったデータがあります（2行、"_s + when +
                           u"）。元に戻しますか？"_s});
      QCOMPARE(w.DataRows(), 0);
      QCOMPARE(w.form->windowTitle(), u"【ざぶきのすけ】Ver.1.0  新規データ"_s);
    }
    QVERIFY(!QFileInfo::exists(left));
    QVERIFY(QFileInfo::exists(Folder() + u"/discarded/recovery-1-1.123"_s));
    QVERIFY(QFileInfo::exists(Folder() + u"/discarded/recovery-1-1.json"_s));
    // This window would answer yes, so its empty sheet also shows that nothing was offered.
    Window again(u""_s, u""_s, {true});
    QVERIFY(again.platform.recoveryQuestions.isEmpty());
    QCOMPARE(again.DataRows(), 0);
  }

  void aLeftOverCopyTakenBackIsTheUnsavedSheet() {
    QTemporaryDir user;
    LeaveCopy(u"2-2"_s, {{u"a"_s, u"b"_s, 5}, {u"c"_s, u"d"_s, 7}},
              uR"({"title":"家計簿.123","folder":"%1","sort":"U-D"})"_s.arg(user.path()));
    Window w(u""_s, u""_s, {true});
    QCOMPARE(w.platform.recoveryQuestions.size(), 1);
    QCOMPARE(w.DataRows(), 2);
    QCOMPARE(w.Row(2), (QStringList{u"2"_s, u"c"_s, u"d"_s, u"7"_s}));
    QCOMPARE(w.Field(names::kSheetMemoField)->text(), u"memo"_s);
    QCOMPARE(w.form->windowTitle(), u"【ざぶきのすけ】Ver.1.0  家計簿.123"_s);
    QCOMPARE(w.LabelText(names::kTotalLabel), u"12"_s);
    QCOMPARE(w.form->Sheet().sortDirections,
             (std::array{zabuki::SortDirection::Up, zabuki::SortDirection::Unset,
                         zabuki::SortDirection::Down}));
    // It is this window's unsaved sheet now: its own copy holds it, the old one is aside.
    QCOMPARE(Copies(), QFileInfo(w.form->Recovery().OwnCopyPath()).fileName());
    QCOMPARE(ReadAll(w.form->Recovery().OwnCopyPath()), SaveBytes(w));
    // Save proposes the original file in its folder.
    w.platform.QueueFileName({});
    w.Click(names::kSaveButton);
    QCOMPARE(w.platform.proposedNames, QStringList{u"家計簿.123"_s});
    QCOMPARE(w.platform.saveFolders, QStringList{user.path()});
  }

  void aCopyOfARunningWindowIsLeftAlone() {
    const QString copy = LeaveCopy(u"3-3"_s, {{u"a"_s, u"b"_s, 5}});
    // Held until the test ends, as a running window would hold the lock beside its copy.
    const std::unique_ptr<CopyLock> held = CopyLock::Take(copy.left(copy.size() - 4) + u".lock"_s);
    QVERIFY(held);
    const QByteArray bytes = ReadAll(copy);
    {
      Window w;
      QVERIFY(w.platform.recoveryQuestions.isEmpty());
    }
    QCOMPARE(ReadAll(copy), bytes);
    QVERIFY(!QDir(Folder() + u"/discarded"_s).exists());
  }

  // Someone who opens every sheet by a double click is asked too, once the file is in the
  // window; taken back, the copy takes the file's place there and the file stays as it was.
  void aStartWithAFileOffersTheCopyInItsPlace_data() {
    QTest::addColumn<bool>("takeBack");
    QTest::newRow("taken back") << true;
    QTest::newRow("declined") << false;
  }

  void aStartWithAFileOffersTheCopyInItsPlace() {
    QFETCH(bool, takeBack);
    QTemporaryDir user;
    const QString copy = LeaveCopy(u"4-4"_s, {{u"a"_s, u"b"_s, 5}},
                                   uR"({"title":"家計簿.123","folder":"","sort":"DDD"})"_s);
    const QString when = QFileInfo(copy).lastModified().toString(u"yyyy/MM/dd HH:mm"_s);
    const QString path = user.filePath(u"f.123"_s);
    WriteSheet(path, {{u"x"_s, u"y"_s, 1}, {u"z"_s, u"w"_s, 2}});
    const QByteArray file = ReadAll(path);
    Window w(path, {}, {takeBack});
    QVERIFY(w.loaded);
    QCOMPARE(w.platform.recoveryQuestions,
             QStringList{u"前回保存されずに終わったデータ「家計簿.123」があります（1行、"_s + when +
                         u"）。いま開いた「f.123」の代わりに、それを元に戻しますか？"_s});
    QCOMPARE(w.DataRows(), takeBack ? 1 : 2);
    QCOMPARE(w.Row(1), takeBack ? (QStringList{u"1"_s, u"a"_s, u"b"_s, u"5"_s})
                                : (QStringList{u"1"_s, u"x"_s, u"y"_s, u"1"_s}));
    QCOMPARE(w.form->windowTitle(),
             u"【ざぶきのすけ】Ver.1.0  "_s + (takeBack ? u"家計簿.123"_s : path));
    QCOMPARE(ReadAll(path), file);
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(QFileInfo::exists(Folder() + u"/discarded/recovery-4-4.123"_s));
  }

  // A question nobody answered (the program killed, the session ended) leaves the copy where
  // it was, to be asked about again.
  void theCopyStaysInPlaceWhileTheQuestionIsOpen() {
    const QString copy = LeaveCopy(u"7-7"_s, {{u"a"_s, u"b"_s, 5}}, u"{}"_s);
    const QByteArray bytes = ReadAll(copy);
    QStringList seen;
    const auto look = [&] { seen = FilesIn(Folder()) + FilesIn(Folder() + u"/discarded"_s); };
    {
      Window w(u""_s, u""_s, {false}, look);
      QCOMPARE(w.platform.recoveryQuestions.size(), 1);
    }
    // Ended there, the next start finds the copy as it was; answered, it is aside.
    QCOMPARE(seen,
             (QStringList{u"recovery-7-7.123"_s, u"recovery-7-7.json"_s, u"recovery-7-7.lock"_s}));
    QVERIFY(!QFileInfo::exists(copy));
    QCOMPARE(ReadAll(Folder() + u"/discarded/recovery-7-7.123"_s), bytes);
  }

  void aDamagedCopyIsPutAsideUnasked() {
    const QString copy = LeaveCopy(u"5-5"_s, {});
    // LeaveCopy serves only for the folder and the name; its valid sheet is overwritten with bytes
    // that can't be read as one.
    WriteBytes(copy, "not a sheet\r\n");
    Window w;
    QVERIFY(w.platform.recoveryQuestions.isEmpty());
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(QFileInfo::exists(Folder() + u"/discarded/recovery-5-5.123"_s));
  }

  // One start asks once, about the newest, however many runs left a copy; the others are
  // counted in the question and go aside with the answer, where the newest few are kept.
  void aThousandLeftOversTakeOneStart() {
    const int left = 1000;
    const QString first = LeaveCopy(u"6-0"_s, {{u"a"_s, u"b"_s, 1}});
    const QByteArray bytes = ReadAll(first);
    for (int i = 0; i < left; ++i) {
      const QString copy = RecoveryCopy::CopyPath(Folder(), u"6-%1"_s.arg(i));
      if (i > 0) WriteBytes(copy, bytes);
      // Older copies first, a second apart, so that the newest are known.
      QFile file(copy);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(i - left),
                               QFileDevice::FileModificationTime));
    }
    {
      Window w(u""_s, u""_s, {true});
      QCOMPARE(w.platform.recoveryQuestions.size(), 1);
      QVERIFY2(w.platform.recoveryQuestions.front().contains(u"より古いデータが999件"_s),
               qPrintable(w.platform.recoveryQuestions.front()));
      QCOMPARE(w.DataRows(), 1);
      QCOMPARE(Copies(), QFileInfo(w.form->Recovery().OwnCopyPath()).fileName());
      w.form->Recovery().Remove();
    }
    QStringList kept = FilesIn(Folder() + u"/discarded"_s).filter(u".123"_s);
    QCOMPARE(kept.size(), RecoveryCopy::kDiscardedKept);
    for (int i = left - RecoveryCopy::kDiscardedKept; i < left; ++i) {
      QVERIFY2(kept.contains(u"recovery-6-%1.123"_s.arg(i)), qPrintable(kept.join(u' ')));
    }
    Window again;
    QVERIFY(again.platform.recoveryQuestions.isEmpty());
  }

  void aFolderThatCannotBeWrittenIsToldOnce() {
    // The state folder's place is taken by a file: nothing can be made below it.
    WriteBytes(state_->path() + u"/zabuki"_s, "in the way");
    Window w;
    w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}});
    QTRY_COMPARE_WITH_TIMEOUT(w.platform.messages.size(), std::size_t{1}, 3000);
    QCOMPARE(w.platform.messages[0].title, u"復元用のコピーを書き込めません。"_s);
    const int tried = w.form->Recovery().WritesTried();
    w.TypeRows({{u"c"_s, u"d"_s, u"6"_s}});
    // Waits for another failed try; without it the message count below would hold simply because
    // nothing had happened yet.
    QTRY_VERIFY_WITH_TIMEOUT(w.form->Recovery().WritesTried() > tried, 3000);
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    // The failure costs nothing in the sheet: both rows are still there.
    QCOMPARE(w.DataRows(), 2);
  }

  // A character no sheet file can hold still reaches the copy, and comes back whole; Save
  // refuses it as ever.
  void aSheetNoFileCanHoldIsCopiedWhole() {
    QTemporaryDir user;
    QString copy, record;
    {
      Window w;
      w.TypeRows({{u"a"_s, u"b"_s, u"1"_s}});
      w.ComposeAndEnter("Text1", u"絵😀"_s);
      w.TypeAndEnter("Text2", u"x"_s);
      w.TypeAndEnter("Text3", u"2"_s);
      w.TypeRows({{u"c"_s, u"d"_s, u"3"_s}});
      w.Type("Text4", u"memo"_s);
      copy = w.form->Recovery().OwnCopyPath();
      record = copy.chopped(4) + u".json"_s;
      QTRY_VERIFY_WITH_TIMEOUT(ReadAll(record).contains("memo"), 3000);
      QVERIFY(!QFileInfo::exists(copy));
      QVERIFY(w.platform.messages.empty());
      // Save keeps to the sheet file's rules and names the character.
      w.platform.QueueFileName(user.filePath(u"s.123"_s));
      w.Click("Command5");
      QCOMPARE(w.platform.messages.size(), std::size_t{1});
      QVERIFY(!QFileInfo::exists(user.filePath(u"s.123"_s)));
      // Written as a sheet file again once it can be.
      w.PickCell(2, 3);
      w.Click("Command13");
      QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(copy), 3000);
      QCOMPARE(ReadAll(copy), SaveBytes(w));
      w.ComposeAndEnter("Text1", u"😀"_s);
      QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(copy), 3000);
    }
    // As another process would find it.
    QVERIFY(QFile::rename(record,
                          RecoveryCopy::CopyPath(Folder(), u"12-12"_s).chopped(4) + u".json"_s));
    Window again(u""_s, u""_s, {true});
    QCOMPARE(again.DataRows(), 3);
    QCOMPARE(again.Row(2), (QStringList{u"2"_s, u"c"_s, u"d"_s, u"3"_s}));
    QCOMPARE(again.Cell(3, 1), u"😀"_s);
    QCOMPARE(again.Field("Text4")->text(), u"memo"_s);
    QCOMPARE(again.form->Sheet().rows.Slot(1).memo1, u"a");
  }

  // Links planted at the names of the window's own files are replaced or refused, never
  // followed: the file they point at keeps its bytes.
  void linksAtTheCopysNamesAreNotFollowed_data() {
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("copied");
    QTest::newRow("the copy") << u".123"_s << true;
    QTest::newRow("the record") << u".json"_s << true;
    QTest::newRow("the copy's new file") << u".123.tmp"_s << true;
    QTest::newRow("the record's new file") << u".json.tmp"_s << true;
    QTest::newRow("the lock") << u".lock"_s << false;
  }

  void linksAtTheCopysNamesAreNotFollowed() {
    QFETCH(QString, suffix);
    QFETCH(bool, copied);
    if (suffix == u".lock"_s && QSysInfo::kernelType() == u"winnt"_s)
      ZABUKI_QSKIP(zabuki::test::kNoUnixLocks);
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(u"victim"_s);
    WriteBytes(victim, "untouched");
    QVERIFY(QDir().mkpath(Folder()));
    QVERIFY(
        QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    Window w;
    const QString copy = w.form->Recovery().OwnCopyPath();
    QVERIFY(QFile::link(victim, copy.chopped(4) + suffix));
    w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}});
    if (copied) {
      QVERIFY(WaitForCopy(w));
      QTRY_COMPARE_WITH_TIMEOUT(ReadAll(copy), SaveBytes(w), 3000);
      QVERIFY(w.platform.messages.empty());
    } else {
      QTRY_COMPARE_WITH_TIMEOUT(w.platform.messages.size(), std::size_t{1}, 5000);
      QVERIFY(!QFileInfo::exists(copy));
    }
    QCOMPARE(ReadAll(victim), QByteArray("untouched"));
    QCOMPARE(QFileInfo(victim).size(), 9);
  }

  // The folder is the user's, but the copy cannot be written there (a folder stands at its
  // name): the write on the copy's own thread fails, and that is told on the window's, once.
  void aWriteThatFailsIsTold() {
    QVERIFY(QDir().mkpath(Folder()));
    QVERIFY(
        QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    Window w;
    const RecoveryCopy& recovery = w.form->Recovery();
    QVERIFY(QDir().mkpath(recovery.OwnCopyPath()));
    w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}});
    QTRY_COMPARE_WITH_TIMEOUT(w.platform.messages.size(), std::size_t{1}, 5000);
    QCOMPARE(w.platform.messages[0].title, u"復元用のコピーを書き込めません。"_s);
    QCOMPARE(recovery.WritesTried(), 1);
    w.TypeRows({{u"c"_s, u"d"_s, u"6"_s}});
    QTRY_VERIFY_WITH_TIMEOUT(recovery.WritesTried() == 2 && !recovery.WritePending(), 3000);
    RunQueued();
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QCOMPARE(w.DataRows(), 2);
  }

  // The folder must be a real folder of the user's that only they can enter; otherwise the
  // copy is refused, and told once.
  void aFolderThatIsNotTheUsersAloneIsRefused_data() {
    QTest::addColumn<Plant>("plant");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a link to another folder")
        << Plant([](const QString& folder, const QString& other) {
             QVERIFY(QFile::link(other, folder));
           })
        << true;
    QTest::newRow("a folder open to others is closed to them")
        << Plant([](const QString& folder, const QString&) {
             QVERIFY(QDir().mkpath(folder));
             QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
           })
        << false;
    if (zabuki::test::RunsAsRoot()) {
      QTest::newRow("another user's folder") << Plant([](const QString& folder, const QString&) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(zabuki::test::GiveToNobody(zabuki::ToPath(folder)));
      }) << true;
    }
  }

  void aFolderThatIsNotTheUsersAloneIsRefused() {
    QFETCH(Plant, plant);
    QFETCH(bool, refused);
    // Only the folder open to others is not refused, but closed to them by its Unix mode.
    if (!refused && QSysInfo::kernelType() == u"winnt"_s) ZABUKI_QSKIP(zabuki::test::kNoUnixModes);
    QTemporaryDir other;
    plant(Folder(), other.path());
    if (QTest::currentTestFailed()) return;
    Window w;
    w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}});
    if (refused) {
      QTRY_COMPARE_WITH_TIMEOUT(w.platform.messages.size(), std::size_t{1}, 5000);
      QCOMPARE(w.platform.messages[0].title, u"復元用のコピーを書き込めません。"_s);
      QCOMPARE(FilesIn(other.path()), QStringList());
      QVERIFY(!QFileInfo::exists(w.form->Recovery().OwnCopyPath()));
    } else {
      QVERIFY(WaitForCopy(w));
      QCOMPARE(QFileInfo(Folder()).permissions() & 0x0077, QFileDevice::Permissions());
      QVERIFY(w.platform.messages.empty());
    }
  }

  // What another process might have left in the folder is never followed and never waited on.
  void leftOversThatAreLinksOrPipesAreNotFollowed_data() {
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("fifo");
    QTest::newRow("a link at the copy") << u".123"_s << false;
    QTest::newRow("a link at the record") << u".json"_s << false;
    QTest::newRow("a link at the lock") << u".lock"_s << false;
    QTest::newRow("a pipe at the copy") << u".123"_s << true;
    QTest::newRow("a pipe at the record") << u".json"_s << true;
    QTest::newRow("a pipe at the lock") << u".lock"_s << true;
  }

  void leftOversThatAreLinksOrPipesAreNotFollowed() {
    QFETCH(QString, suffix);
    QFETCH(bool, fifo);
    if (suffix == u".lock"_s && QSysInfo::kernelType() == u"winnt"_s)
      ZABUKI_QSKIP(zabuki::test::kNoUnixLocks);
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(u"victim.123"_s);
    WriteSheet(victim, {{u"v"_s, u"w"_s, 1}});
    const QByteArray bytes = ReadAll(victim);
    const QString copy = LeaveCopy(u"8-8"_s, {{u"a"_s, u"b"_s, 5}}, u"{}"_s);
    const QString planted = copy.chopped(4) + suffix;
    QFile::remove(planted);
    if (fifo) {
      if (!zabuki::test::MakeFifo(zabuki::ToPath(planted)))
        ZABUKI_QSKIP(zabuki::test::kNoUnixFiles);
    } else {
      QVERIFY(QFile::link(victim, planted));
    }
    {
      Window w(u""_s, u""_s, {false});
      // Only a copy that is a file of its own with a lock of its own is asked about.
      QCOMPARE(w.platform.recoveryQuestions.size(), suffix == u".json"_s ? 1 : 0);
    }
    QCOMPARE(ReadAll(victim), bytes);
  }

  // A trim of discarded/ that is a link would remove another folder's files.
  void aDiscardedFolderThatIsALinkIsNotTrimmed() {
    QTemporaryDir elsewhere;
    for (int i = 0; i < RecoveryCopy::kDiscardedKept + 2; ++i)
      WriteBytes(elsewhere.filePath(u"recovery-9-%1.123"_s.arg(i)), "someone's");
    LeaveCopy(u"9-99"_s, {{u"a"_s, u"b"_s, 5}});
    QVERIFY(QFile::link(elsewhere.path(), Folder() + u"/discarded"_s));
    {
      Window w(u""_s, u""_s, {false});
      QCOMPARE(w.platform.recoveryQuestions.size(), 1);
    }
    QCOMPARE(FilesIn(elsewhere.path()).size(), RecoveryCopy::kDiscardedKept + 2);
    QCOMPARE(Copies(), QString());
  }

  // Killed runs leave a lock (after a Save, with no copy) and writes cut short; a start clears
  // them away unless their process still runs. Opening a sheet clears away the temporary
  // files that killed saves of it left beside it.
  void aStartClearsAwayWhatKilledRunsLeft() {
    QTemporaryDir user;
    QVERIFY(QDir().mkpath(Folder()));
    const QString dead = Folder() + u"/recovery-10-10"_s;
    for (const QString& suffix : {u".lock"_s, u".json.tmp"_s, u".123.tmp"_s})
      WriteBytes(dead + suffix, "left");
    const QString running = Folder() + u"/recovery-11-11.lock"_s;
    const std::unique_ptr<CopyLock> held = CopyLock::Take(running);
    QVERIFY(held);
    const QString sheet = user.filePath(u"f.123"_s);
    {
      // Written elsewhere: a save into the folder would sweep it itself.
      QTemporaryDir other;
      WriteSheet(other.filePath(u"f.123"_s), {{u"x"_s, u"y"_s, 1}});
      WriteBytes(sheet, ReadAll(other.filePath(u"f.123"_s)));
    }
    const auto temporary = [&](const QString& target) {
      return user.filePath(QString::fromStdString(
          zabuki::fileaccess::TemporaryStemOf(zabuki::ToPath(user.filePath(target))) +
          "999999-0.tmp"));
    };
    for (const QString& target : {u"f.123"_s, u"other.123"_s}) {
      WriteBytes(temporary(target), "a killed save");
      QFile file(temporary(target));
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                               QFileDevice::FileModificationTime));
    }
    Window w(sheet);
    QVERIFY(w.loaded);
    QCOMPARE(FilesIn(Folder()), QStringList{u"recovery-11-11.lock"_s});
    QVERIFY(!QFileInfo::exists(temporary(u"f.123"_s)));
    QVERIFY(QFileInfo::exists(temporary(u"other.123"_s)));
  }

  // The warning that the copy cannot be written never comes up under the typing, where it
  // would take the keys: it waits until the user stops.
  void theWarningWaitsForThePauseInTheTyping() {
    WriteBytes(state_->path() + u"/zabuki"_s, "in the way");
    Window w;
    const RecoveryCopy& recovery = w.form->Recovery();
    QList<QStringList> typed;
    QElapsedTimer typing;
    typing.start();
    // Typed at a fast typist's pace, 30 rows a second, until two writes have failed under it.
    for (int k = 1; recovery.WritesTried() < 2 && k <= 250; ++k) {
      const QString n = QString::number(k);
      typed.push_back({u"m"_s + n, u"n"_s + n, n});
      w.TypeRows({typed.back()});
      QTest::qWait(33);
    }
    QCOMPARE(recovery.WritesTried(), 2);
    QVERIFY2(w.platform.messages.empty(), "the warning waits while keys come");
    QVERIFY(recovery.WarningWaiting());
    QTRY_COMPARE_WITH_TIMEOUT(w.platform.messages.size(), std::size_t{1}, 5000);
    QCOMPARE(w.platform.messages[0].title, u"復元用のコピーを書き込めません。"_s);
    QCOMPARE(w.DataRows(), typed.size());
    for (qsizetype i = 0; i < typed.size(); ++i)
      QCOMPARE(w.Row(static_cast<int>(i + 1)).mid(1),
               typed[i]);  // The folder back, the next change reaches the copy.
    QVERIFY(QFile::remove(state_->path() + u"/zabuki"_s));
    w.TypeRows({{u"last"_s, u""_s, u"1"_s}});
    QVERIFY(WaitForCopy(w));
  }

  void theCopyNeverTouchesTheUsersFiles() {
    QTemporaryDir user;
    const QString path = user.filePath(u"mine.123"_s);
    WriteSheet(path, {{u"p"_s, u"q"_s, 1}});
    const QByteArray bytes = ReadAll(path);
    Window w(path);
    w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}});
    QVERIFY(WaitForCopy(w));
    w.form->close();
    // The copy and its companions must not appear beside the user's file, and the file itself
    // keeps its bytes although the sheet was changed and closed unsaved.
    QCOMPARE(FilesIn(user.path()), QStringList{u"mine.123"_s});
    QCOMPARE(ReadAll(path), bytes);
  }
};

QTEST_MAIN(RecoveryTest)
#include "tst_recovery.moc"
