// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Texts and files at the edges of what a sheet file may hold, through the window: long memos
// open and save back whole, a file past the limits and a path that is no file are refused
// through 読込み with the sheet kept.

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <optional>

#include "sheetfile/SheetFile.h"
#include "sheetfile/SheetFileReasons.h"
#include "tests/support/NamedPipe.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::kMaxLineBytes;
using zabuki::ui::kStopMessage;
using zabuki::ui::testing::SampleRow;
using zabuki::ui::testing::Window;
using zabuki::ui::testing::WriteSheet;

namespace {

enum class Memo { Memo1, Memo2, SheetMemo };

// n characters of kana, kanji and ASCII, so the bytes differ from the characters in count.
QString LongText(int n) {
  const QString unit = u"ﾒﾓ漢a"_s;
  QString text;
  text.reserve(n);
  for (int i = 0; i < n; ++i) text += unit[i % unit.size()];
  return text;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file without its window measures (lines 2 to 5), which are the window's own at saving.
QByteArray WithoutMeasures(QByteArray bytes) {
  qsizetype start = bytes.indexOf("\r\n") + 2;
  qsizetype end = start;
  for (int i = 0; i < 4; ++i) end = bytes.indexOf("\r\n", end) + 2;
  return bytes.remove(start, end - start);
}

QList<QStringList> Rows(const Window& w) {
  QList<QStringList> rows;
  for (int k = 1; k <= w.DataRows(); ++k) rows.push_back(w.Row(k));
  return rows;
}

}  // namespace

class LongTexts : public QObject {
  Q_OBJECT

private slots:
  void aLongTextOpensAndSavesBackWhole_data() {
    QTest::addColumn<int>("memo");
    QTest::addColumn<int>("length");
    for (const auto& [name, memo] : {std::pair{"memo 1", Memo::Memo1},
                                     {"memo 2", Memo::Memo2},
                                     {"sheet memo", Memo::SheetMemo}})
      for (const int length : {32767, 32768, 40000})
        QTest::addRow("%s, %d characters", name, length) << static_cast<int>(memo) << length;
  }

  void aLongTextOpensAndSavesBackWhole() {
    QFETCH(int, memo);
    QFETCH(int, length);
    const QString text = LongText(length);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"long.123"_s);
    const auto m = static_cast<Memo>(memo);
    WriteSheet(path,
               {SampleRow{m == Memo::Memo1 ? text : u"a"_s, m == Memo::Memo2 ? text : u"b"_s, 5},
                SampleRow{u"c"_s, u"d"_s, 7}},
               {1500, 1500, 6360, 6060}, m == Memo::SheetMemo ? text : u"memo"_s);
    const QByteArray written = FileBytes(path);

    Window w;
    w.platform.QueueFileName(path);
    w.Click(names::kOpenButton);
    QVERIFY(w.platform.messages.empty());
    if (m == Memo::SheetMemo) {
      QCOMPARE(w.Field(names::kSheetMemoField)->text(), text);
    } else {
      // The row goes through the entry fields: picked into them, then entered back.
      w.PickCell(1, m == Memo::Memo1 ? 1 : 2);
      QCOMPARE(w.Field(m == Memo::Memo1 ? names::kMemo1Field : names::kMemo2Field)->text(), text);
      w.Enter(names::kNumberField);
    }
    const QString saved = dir.filePath(u"saved.123"_s);
    w.platform.QueueFileName(saved);
    w.Click(names::kSaveButton);
    QVERIFY(w.platform.messages.empty());
    QCOMPARE(WithoutMeasures(FileBytes(saved)), WithoutMeasures(written));
  }

  void aLineOfTheLimitFitsItsField() {
    // The longest line a file may hold is the most a field holds.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"limit.123"_s);
    const QString text(static_cast<qsizetype>(kMaxLineBytes), u'x');
    WriteSheet(path, {SampleRow{text, u"b"_s, 5}}, {1500, 1500, 6360, 6060}, text);
    Window w;
    w.platform.QueueFileName(path);
    w.Click(names::kOpenButton);
    QVERIFY(w.platform.messages.empty());
    QCOMPARE(w.Field(names::kSheetMemoField)->text().size(), text.size());
    w.PickCell(1, 1);
    QCOMPARE(w.Field(names::kMemo1Field)->text().size(), text.size());
  }

  void filesPastTheLimitsAndPathsThatAreNoFileAreRefusedWithTheSheetKept_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a sparse 1 GiB memo") << u"sparse"_s;
    QTest::newRow("a named pipe") << u"pipe"_s;
  }

  void filesPastTheLimitsAndPathsThatAreNoFileAreRefusedWithTheSheetKept() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath(u"hostile.123"_s);
    std::u16string reason;
    std::optional<zabuki::test::NamedPipe> pipe;
    if (kind == u"sparse"_s) {
      WriteSheet(path, {});
      std::filesystem::resize_file(path.toStdString(), std::uintmax_t{1} << 30);
      reason = zabuki::reasons::LineTooLong(12, kMaxLineBytes);
    } else {
      pipe.emplace(std::filesystem::path(dir.path().toStdU16String()));
      path = QString::fromStdU16String(pipe->Path().u16string());
      reason = zabuki::reasons::NotARegularFile(pipe->Kind());
    }
    Window w;
    w.TypeRows({{u"before"_s, u"m2"_s, u"250"_s}});
    w.Field(names::kSheetMemoField)->setText(u"前のメモ"_s);
    const QList<QStringList> rows = Rows(w);
    const QString caption = w.form->windowTitle();

    w.platform.QueueFileName(path);
    w.Click(names::kOpenButton);
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QVERIFY2(w.platform.messages[0].text.endsWith(QString::fromStdU16String(reason)),
             qPrintable(w.platform.messages[0].text));
    QCOMPARE(w.platform.messages[0].style, kStopMessage);
    QCOMPARE(Rows(w), rows);
    QCOMPARE(w.Field(names::kSheetMemoField)->text(), u"前のメモ"_s);
    QCOMPARE(w.form->windowTitle(), caption);
  }
};

QTEST_MAIN(LongTexts)
#include "tst_longtexts.moc"
