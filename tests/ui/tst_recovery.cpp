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
#include <functional>

#include "app/ApplicationSetup.h"
#include "core/SheetState.h"
#include "core/qt/QtText.h"
#include "sheetfile/SheetFile.h"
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
using zabuki::ui::testing::SampleRow;
using zabuki::ui::testing::Window;
using zabuki::ui::testing::WriteBytes;
using zabuki::ui::testing::WriteSheet;

namespace {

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

bool WaitForCopy(const Window& w) {
  return QTest::qWaitFor([&] { return QFileInfo::exists(w.form->Recovery().OwnCopyPath()); }, 3000);
}

QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

}  // namespace

class RecoveryTest : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<QTemporaryDir> state_;
  QString Folder() const { return state_->path() + u"/zabuki"_s; }
  QString Copies() const { return FilesIn(Folder()).filter(u".123"_s).join(u' '); }
  // A copy and record as a process that has ended leaves them.
  QString LeaveCopy(const QString& process, const std::vector<SampleRow>& rows,
                    const QString& record = {}) const {
    QDir().mkpath(Folder());
    const QString copy = RecoveryCopy::CopyPath(Folder(), process);
    WriteSheet(copy, rows, {1500, 1500, 6360, 6060}, u"memo"_s);
    if (!record.isEmpty()) {
      WriteBytes(copy.left(copy.size() - 4) + u".json"_s, record.toUtf8());
    }
    return copy;
  }

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void init() {
    state_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_STATE_HOME", QFile::encodeName(state_->path()));
    qputenv("LOCALAPPDATA", QFile::encodeName(state_->path()));
  }

  void aCopyIsWhatSaveWritesAndWaitsASecond() {
    QTemporaryDir user;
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
      const zabuki::ui::InputHold hold;
      const RecoveryCopy& recovery = w.form->Recovery();
      QTRY_VERIFY_WITH_TIMEOUT(recovery.HeldBack() > 0 || recovery.WritesTried() > 0, 3000);
      QCOMPARE(recovery.WritesTried(), 0);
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
    const QByteArray expected = SaveBytes(w);
    w.form->close();
    QCOMPARE(w.platform.exitCode, std::optional<int>(0));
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
      Window w;
      QVERIFY(w.WaitActive());
      run(w, user.path());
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
    const QString when = QFileInfo(left).lastModified().toString(u"yyyy/MM/dd HH:mm"_s);
    {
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

  void aStartWithAFileLeavesTheCopyForLater() {
    QTemporaryDir user;
    const QString copy = LeaveCopy(u"4-4"_s, {{u"a"_s, u"b"_s, 5}});
    WriteSheet(user.filePath(u"f.123"_s), {{u"x"_s, u"y"_s, 1}});
    {
      Window w(user.filePath(u"f.123"_s));
      QVERIFY(w.loaded);
      QVERIFY(w.platform.recoveryQuestions.isEmpty());
    }
    QVERIFY(QFileInfo::exists(copy));
  }

  void aDamagedCopyIsPutAsideUnasked() {
    const QString copy = LeaveCopy(u"5-5"_s, {});
    WriteBytes(copy, "not a sheet\r\n");
    Window w;
    QVERIFY(w.platform.recoveryQuestions.isEmpty());
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(QFileInfo::exists(Folder() + u"/discarded/recovery-5-5.123"_s));
  }

  void theDiscardedFolderKeepsTheLastFew() {
    const int left = RecoveryCopy::kDiscardedKept + 3;
    for (int i = 0; i < left; ++i) {
      const QString copy = LeaveCopy(u"6-%1"_s.arg(i), {{u"a"_s, u"b"_s, 1}});
      // Older copies first, a second apart, so that the newest are known.
      QFile file(copy);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(i - left),
                               QFileDevice::FileModificationTime));
    }
    for (int i = 0; i < left; ++i) Window w;  // each start puts the newest one aside
    QCOMPARE(Copies(), QString());
    QStringList kept = FilesIn(Folder() + u"/discarded"_s).filter(u".123"_s);
    QCOMPARE(kept.size(), RecoveryCopy::kDiscardedKept);
    for (int i = left - RecoveryCopy::kDiscardedKept; i < left; ++i) {
      QVERIFY2(kept.contains(u"recovery-6-%1.123"_s.arg(i)), qPrintable(kept.join(u' ')));
    }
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
    QTRY_VERIFY_WITH_TIMEOUT(w.form->Recovery().WritesTried() > tried, 3000);
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QCOMPARE(w.DataRows(), 2);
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
    QCOMPARE(FilesIn(user.path()), QStringList{u"mine.123"_s});
    QCOMPARE(ReadAll(path), bytes);
  }
};

QTEST_MAIN(RecoveryTest)
#include "tst_recovery.moc"
