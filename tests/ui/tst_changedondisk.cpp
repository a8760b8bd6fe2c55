// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// A Save over the file the window read or last saved, after someone else wrote it: another
// window, zabuki-cli, a write that keeps the size and the time. The user is asked, the file
// named, and each answer does what it says; a file nobody touched is saved without a word.

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/ApplicationSetup.h"
#include "core/SheetState.h"
#include "tests/support/Program.h"
#include "tests/ui/WindowFixture.h"
#include "ui/window/MainForm.h"

using namespace Qt::StringLiterals;
using zabuki::ui::testing::Window;
using zabuki::ui::testing::WriteBytes;
using zabuki::ui::testing::WriteSheet;
using Answer = zabuki::ui::Platform::ChangedFileAnswer;

namespace {

// Drives the save path of real windows against a file that changes between a window's read and its
// next Save. The small helpers read a file back, either as raw bytes or through a fresh window,
// and press Save with a file name prepared. One test varies how the file changes and checks
// whether the question appears; the other fixes the change and varies the answer. Answers and file
// names are queued on the window's platform object before the click, and the questions and
// messages are counted there afterwards.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// memo 1 of each row of the file.
QStringList Memos(const QString& path) {
  // Reading through a new window checks what the program itself would load, not just the bytes.
  // Rows and columns count from 1 here; column 0 holds the row number.
  Window reader(path);
  QStringList memos;
  for (int row = 1; row <= reader.DataRows(); ++row) memos << reader.Cell(row, 1);
  return memos;
}

// The name has to be queued before the click, because the click runs the file dialog and a dialog
// with no queued name counts as cancelled.
void Save(Window& w, const QString& path) {
  w.platform.QueueFileName(path);
  w.Click("Command5");
}

using Touch = std::function<void(const QString& path)>;

}  // namespace

class ChangedOnDiskTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  // Each row carries a function that changes the file after the window has read it, and whether
  // Save must then ask. A deleted file expects no question, since there is no content left to
  // lose.
  void aFileWrittenByOthersIsAskedAbout_data() {
    QTest::addColumn<Touch>("touch");
    QTest::addColumn<bool>("asked");
    QTest::newRow("nobody") << Touch([](const QString&) {}) << false;
    QTest::newRow("another window saved a row") << Touch([](const QString& path) {
      Window b(path);
      b.TypeRows({{u"b"_s, u""_s, u"2"_s}});
      Save(b, path);
      // The second window read the file as it stands, so its own Save must pass without a
      // question.
      QVERIFY(b.platform.changedQuestions.isEmpty());
    }) << true;
    QTest::newRow("zabuki-cli from-csv") << Touch([](const QString& path) {
      const QString csv = QFileInfo(path).absolutePath() + u"/in.csv"_s;
      WriteBytes(csv, "c,,3\r\n");
      const zabuki::test::Finished cli = zabuki::test::RunProgram(
          ZABUKI_CLI, {"from-csv", "--no-header", csv.toStdString(), path.toStdString()});
      QCOMPARE(cli.code, 0);
    }) << true;
    QTest::newRow("the same size and time, other bytes") << Touch([](const QString& path) {
      // One letter is swapped for another, so the length stays the same, and the old modification
      // time is put back below. Only the content can then give the change away.
      QByteArray bytes = ReadAll(path);
      const QDateTime time = QFileInfo(path).lastModified();
      bytes.replace("a\r\n", "z\r\n");
      WriteBytes(path, bytes);
      QFile file(path);
      // setFileTime needs an open file. ReadWrite opens it without emptying it, so the new bytes
      // stay.
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    }) << true;
    QTest::newRow("deleted") << Touch([](const QString& path) { QVERIFY(QFile::remove(path)); })
                             << false;
  }

  void aFileWrittenByOthersIsAskedAbout() {
    QFETCH(Touch, touch);
    QFETCH(bool, asked);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"f.123"_s);
    WriteSheet(path, {{u"a"_s, u""_s, 1}});
    Window a(path);
    QVERIFY(a.loaded);
    touch(path);
    // A failed QVERIFY inside the touch function returns from that function only, so the test has
    // to stop here itself.
    if (QTest::currentTestFailed()) return;
    a.TypeRows({{u"x"_s, u""_s, u"9"_s}});
    // The answer is prepared for every row; where no question is expected it stays unused, which
    // the count below confirms.
    a.platform.changedAnswers = {Answer::Overwrite};
    Save(a, path);
    QCOMPARE(a.platform.changedQuestions.size(), asked ? 1 : 0);
    if (asked) {
      const QString question = a.platform.changedQuestions.front();
      QVERIFY2(
          question.contains(u"「f.123」"_s) && question.contains(QDir::toNativeSeparators(path)),
          qPrintable(question));
    }
    // Overwrite puts back the window's own rows: the others' b or c row is gone, and the z is an a
    // again.
    QCOMPARE(Memos(path), (QStringList{u"a"_s, u"x"_s}));
    // Saved now, the file is as the window wrote it: the next Save asks nothing.
    a.TypeRows({{u"y"_s, u""_s, u"8"_s}});
    Save(a, path);
    QCOMPARE(a.platform.changedQuestions.size(), asked ? 1 : 0);
    QVERIFY(a.platform.messages.empty());
  }

  // The columns hold the memos expected in the shared file, the memos expected in the second file
  // (an empty list means it must not exist), and the name in the caption afterwards.
  void eachAnswerDoesWhatItSays_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("inFile");
    QTest::addColumn<QStringList>("inElsewhere");
    QTest::addColumn<QString>("caption");
    QTest::newRow("overwrite") << Answer::Overwrite << QStringList{u"a"_s, u"x"_s} << QStringList()
                               << u"f.123"_s;
    QTest::newRow("save under another name") << Answer::SaveElsewhere << QStringList{u"a"_s, u"b"_s}
                                             << QStringList{u"a"_s, u"x"_s} << u"g.123"_s;
    QTest::newRow("cancel") << Answer::Cancel << QStringList{u"a"_s, u"b"_s} << QStringList()
                            << u"f.123"_s;
  }

  // Two windows on one file: B adds a row and saves, then A adds a row and saves.
  void eachAnswerDoesWhatItSays() {
    QFETCH(Answer, answer);
    QFETCH(QStringList, inFile);
    QFETCH(QStringList, inElsewhere);
    QFETCH(QString, caption);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"f.123"_s);
    const QString elsewhere = dir.filePath(u"g.123"_s);
    WriteSheet(path, {{u"a"_s, u""_s, 1}});
    // Both windows read the file before either saves, so B's Save makes A's knowledge of the file
    // out of date.
    Window a, b;
    a.Open(path);
    b.Open(path);
    b.TypeRows({{u"b"_s, u""_s, u"2"_s}});
    Save(b, path);
    a.TypeRows({{u"x"_s, u""_s, u"9"_s}});
    const QList<QStringList> rowsOfA = {a.Row(1), a.Row(2)};
    a.platform.changedAnswers = {answer};
    a.platform.QueueFileName(path);
    a.platform.QueueFileName(elsewhere);  // the second dialog, after 別の名前で保存
    // Counted just before the click, so that dialogs from opening the file don't enter the
    // difference. Saving elsewhere needs two dialogs, the other answers one.
    const int dialogs = a.platform.fileDialogs;
    a.Click("Command5");
    QCOMPARE(a.platform.changedQuestions.size(), 1);
    QCOMPARE(a.platform.fileDialogs - dialogs, answer == Answer::SaveElsewhere ? 2 : 1);
    QCOMPARE(Memos(path), inFile);
    QCOMPARE(QFileInfo::exists(elsewhere), !inElsewhere.isEmpty());
    if (!inElsewhere.isEmpty()) QCOMPARE(Memos(elsewhere), inElsewhere);
    QCOMPARE(a.form->windowTitle(), zabuki::ui::testing::kAppTitle + u"  "_s + caption);
    // Whatever the answer, A keeps its rows a and x on screen; a cancelled Save loses no typing.
    QCOMPARE((QList<QStringList>{a.Row(1), a.Row(2)}), rowsOfA);
    QVERIFY(a.platform.messages.empty());
  }
};

QTEST_MAIN(ChangedOnDiskTest)
#include "tst_changedondisk.moc"
