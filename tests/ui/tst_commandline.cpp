// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The command-line text: the whole argument part as one path.

#include <QTest>

#include "app/CommandLine.h"

using namespace Qt::StringLiterals;

// Checks both sources of the path text: JoinedArguments takes a list that is already split,
// ArgumentText takes one raw line and has to drop the program name itself.
class CommandLineTest : public QObject {
  Q_OBJECT

private slots:
  void splitArgumentsAreJoinedByOneBlank() {
    QCOMPARE(zabuki::app::JoinedArguments({}), QString());
    QCOMPARE(zabuki::app::JoinedArguments({u"/home/a/my sheet.123"_s}), u"/home/a/my sheet.123"_s);
    // A path with an unquoted blank arrives as two arguments and must come back whole.
    QCOMPARE(zabuki::app::JoinedArguments({u"/home/a/my"_s, u"sheet.123"_s}),
             u"/home/a/my sheet.123"_s);
  }

  void rawWindowsText_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("text");
    // The program name alone yields an empty text, not the name.
    QTest::newRow("no argument") << u"zabuki.exe"_s << QString();
    QTest::newRow("quoted program, no argument")
        << u"\"C:\\Program Files\\zabuki.exe\""_s << QString();
    QTest::newRow("plain path") << u"zabuki.exe C:\\data\\a.123"_s << u"C:\\data\\a.123"_s;
    QTest::newRow("quoted path with blanks")
        << u"\"C:\\Program Files\\zabuki.exe\" \"C:\\my  data\\a b.123\""_s
        << u"C:\\my  data\\a b.123"_s;
    // Blanks between program and path go; the two inside the path stay.
    QTest::newRow("blanks kept inside") << u"zabuki.exe   C:\\a  b.123"_s << u"C:\\a  b.123"_s;
    QTest::newRow("one quote is no pair") << u"zabuki.exe \"C:\\a.123"_s << u"\"C:\\a.123"_s;
    // One quote is taken from each end: ""a"" becomes "a".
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
