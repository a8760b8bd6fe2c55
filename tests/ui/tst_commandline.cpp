// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The command-line text: the whole argument part as one path.

#include <QTest>

#include "app/CommandLine.h"

using namespace Qt::StringLiterals;

// Checks the pure text functions that turn a command line into one file path. One group works on
// arguments already split: they are joined by blanks, and ShareArguments decides which go to Qt
// and which form the file name. The other group works on the raw Windows text, where the program
// name, the outer quotes and a leading -- are taken off. No window or real file is needed, as the
// existence of files is passed in as a function.
class CommandLineTest : public QObject {
  Q_OBJECT

private slots:
  void splitArgumentsAreJoinedByOneBlank() {
    QCOMPARE(zabuki::app::JoinedArguments({}), QString());
    QCOMPARE(zabuki::app::JoinedArguments({u"/home/a/my sheet.123"_s}), u"/home/a/my sheet.123"_s);
    QCOMPARE(zabuki::app::JoinedArguments({u"/home/a/my"_s, u"sheet.123"_s}),
             u"/home/a/my sheet.123"_s);
  }

  // forQt lists the indexes of the arguments left to Qt. An existing file wins over an option: in
  // -style f.123 only index 0 goes to Qt and f.123 is the sheet, not the style's value. After the
  // first -- the rest is joined as the name, even where one part alone exists, and the -- itself
  // goes to neither side.
  void sharedWithQt_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QList<int>>("forQt");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("nothing") << QStringList{} << QStringList{} << QList<int>{} << false
                             << QString();
    QTest::newRow("a file named like an option")
        << QStringList{u"-reverse"_s} << QStringList{u"-reverse"_s} << QList<int>{} << true
        << u"-reverse"_s;
    QTest::newRow("an option with a file for its value")
        << QStringList{u"-style"_s, u"f.123"_s} << QStringList{u"f.123"_s} << QList<int>{0} << true
        << u"f.123"_s;
    QTest::newRow("Qt's options and no file")
        << QStringList{u"-platform"_s, u"offscreen"_s, u"a.123"_s} << QStringList{}
        << QList<int>{0, 1, 2} << false << QString();
    QTest::newRow("-- ends Qt's options")
        << QStringList{u"-reverse"_s, u"--"_s, u"-style"_s, u"x y.123"_s}
        << QStringList{u"-style"_s} << QList<int>{0} << true << u"-style x y.123"_s;
    QTest::newRow("only the first -- counts")
        << QStringList{u"--"_s, u"--"_s} << QStringList{} << QList<int>{} << true << u"--"_s;
  }

  void sharedWithQt() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, existing);
    QFETCH(QList<int>, forQt);
    QFETCH(bool, named);
    QFETCH(QString, fileName);
    // The lambda stands in for the disk, so a row decides by itself which names exist.
    const zabuki::app::ArgumentShare share = zabuki::app::ShareArguments(
        arguments, [&](const QString& name) { return existing.contains(name); });
    QCOMPARE(share.forQt, forQt);
    QCOMPARE(share.named, named);
    QCOMPARE(share.fileName, fileName);
  }

  // The -- counts only at the start and only when a blank or the end follows it, so --x.123 stays
  // whole. The blanks after it go too, but those within the path stay.
  void optionsEndOffTheWindowsText() {
    QCOMPARE(zabuki::app::WithoutOptionsEnd(u"-- -reverse"_s), u"-reverse"_s);
    QCOMPARE(zabuki::app::WithoutOptionsEnd(u"--   C:\\a b.123"_s), u"C:\\a b.123"_s);
    QCOMPARE(zabuki::app::WithoutOptionsEnd(u"--"_s), QString());
    QCOMPARE(zabuki::app::WithoutOptionsEnd(u"--x.123"_s), u"--x.123"_s);
    QCOMPARE(zabuki::app::WithoutOptionsEnd(u"a -- b"_s), u"a -- b"_s);
  }

  // The raw text keeps runs of blanks, which split arguments would lose. A path loses one pair of
  // quotes, and only if both are there: \"\"a\"\" becomes \"a\", while a lone opening quote stays
  // part of the text.
  void rawWindowsText_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("text");
    QTest::newRow("no argument") << u"zabuki.exe"_s << QString();
    QTest::newRow("quoted program, no argument")
        << u"\"C:\\Program Files\\zabuki.exe\""_s << QString();
    QTest::newRow("plain path") << u"zabuki.exe C:\\data\\a.123"_s << u"C:\\data\\a.123"_s;
    QTest::newRow("quoted path with blanks")
        << u"\"C:\\Program Files\\zabuki.exe\" \"C:\\my  data\\a b.123\""_s
        << u"C:\\my  data\\a b.123"_s;
    QTest::newRow("blanks kept inside") << u"zabuki.exe   C:\\a  b.123"_s << u"C:\\a  b.123"_s;
    QTest::newRow("one quote is no pair") << u"zabuki.exe \"C:\\a.123"_s << u"\"C:\\a.123"_s;
    QTest::newRow("only the outer pair goes") << u"zabuki.exe \"\"a\"\""_s << u"\"a\""_s;
  }

  void rawWindowsText() {
    QFETCH(QString, raw);
    QFETCH(QString, text);
    QCOMPARE(zabuki::app::ArgumentText(raw), text);
  }
};

QTEST_MAIN(CommandLineTest)
#include "tst_commandline.moc"
