// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Names on the command line that Qt would take for its own options: a file named -reverse, or
// -style followed by a sheet file, opens that file; after --, any name is a file's; and Qt's
// options still work when no file of that name is there.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/QtSkip.h"

using namespace Qt::StringLiterals;

namespace {

struct Started {
  QString title;      // the window's title at its first paint
  QString direction;  // "ltr" or "rtl"
  QString how;        // why there is no title, when there is none
};

// The program with its first-paint probe, in the folder, with these arguments.
Started Start(const QString& folder, const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  env.insert(u"XDG_STATE_HOME"_s, folder + u"/.state"_s);
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(folder);
  process.start(QStringLiteral(ZABUKI_PROGRAM), arguments);
  Started started;
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished();
    started.how = u"still running after 30 s (a message box?)"_s;
    return started;
  }
  for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
    const QString text = QString::fromUtf8(line).trimmed();  // Windows ends lines with CR LF
    if (text.startsWith(u"window-title "_s)) started.title = text.mid(13);
    if (text.startsWith(u"layout-direction "_s)) started.direction = text.mid(17);
  }
  if (started.title.isEmpty()) started.how = QString::fromLocal8Bit(process.readAllStandardError());
  return started;
}

}  // namespace

class StartNamesTest : public QObject {
  Q_OBJECT

private slots:
  void namesThatLookLikeQtOptions_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("opened");  // the document title, or 新規データ
    QTest::addColumn<QString>("direction");
    const QStringList both{u"-reverse"_s, u"f.123"_s};
    QTest::newRow("a file named -reverse")
        << both << QStringList{u"-reverse"_s} << u"-reverse"_s << u"ltr"_s;
    QTest::newRow("-style before a sheet file")
        << both << QStringList{u"-style"_s, u"f.123"_s} << u"f.123"_s << u"ltr"_s;
    QTest::newRow("-- before -reverse")
        << both << QStringList{u"--"_s, u"-reverse"_s} << u"-reverse"_s << u"ltr"_s;
    QTest::newRow("-- before --help")
        << QStringList{u"--help"_s} << QStringList{u"--"_s, u"--help"_s} << u"--help"_s << u"ltr"_s;
    QTest::newRow("Qt's -reverse when no file has that name")
        << QStringList{} << QStringList{u"-reverse"_s} << u"新規データ"_s << u"rtl"_s;
    QTest::newRow("Qt's option before --, a file after it")
        << QStringList{u"f.123"_s} << QStringList{u"-reverse"_s, u"--"_s, u"f.123"_s} << u"f.123"_s
        << u"rtl"_s;
  }

  void namesThatLookLikeQtOptions() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, arguments);
    QFETCH(QString, opened);
    QFETCH(QString, direction);
    if (direction == u"rtl"_s && QSysInfo::kernelType() == u"winnt"_s)
      ZABUKI_QSKIP("Windows hands the program its whole command line, Qt's options with it");
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString& name : files)
      QVERIFY(
          QFile::copy(QStringLiteral(ZABUKI_TEST_DATA) + u"/normal.123"_s, folder.filePath(name)));
    const Started started = Start(folder.path(), arguments);
    QVERIFY2(!started.title.isEmpty(), qPrintable(started.how));
    QCOMPARE(started.title, u"【ざぶきのすけ】Ver.1.0  "_s + opened);
    QCOMPARE(started.direction, direction);
  }
};

QTEST_GUILESS_MAIN(StartNamesTest)
#include "tst_startnames.moc"
