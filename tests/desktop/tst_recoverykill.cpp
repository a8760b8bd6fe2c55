// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The real program on a real X11 desktop, typed into with xdotool and then ended the hard way:
// killed, terminated, its display gone. The next start offers the rows back, byte for byte what
// Save would have written, and a start and close with nothing typed leaves nothing to offer.

#include <sys/stat.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <optional>

#include "core/RowTable.h"
#include "sheetfile/SheetFile.h"

using namespace Qt::StringLiterals;

namespace {

const QString kDialogName = u"^【ざぶきのすけ】Ver\\.1\\.0$"_s;

struct TypedRow {
  QString memo1, memo2, number;
  double value;
};

const QList<TypedRow> kRows = {
    {u"rice"_s, u"shop"_s, u"1200"_s, 1200},
    {u"tea"_s, u""_s, u"-35.5"_s, -35.5},
    {u"bus"_s, u"ticket"_s, u"220"_s, 220},
};

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// xdotool on a display; its output, or nothing when it failed.
std::optional<QString> Xdo(const QString& display, const QStringList& arguments) {
  QProcess xdo;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"DISPLAY"_s, display);
  xdo.setProcessEnvironment(env);
  xdo.start(u"xdotool"_s, arguments);
  if (!xdo.waitForFinished(10000) || xdo.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(xdo.readAllStandardOutput()).trimmed();
}

// The first window of that name, waiting up to the time given; empty when none came.
QString FindWindow(const QString& display, const QString& name, int ms = 15000) {
  QString found;
  (void)QTest::qWaitFor(
      [&] {
        found = Xdo(display, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, name})
                    .value_or(QString())
                    .section(u'\n', 0, 0);
        return !found.isEmpty();
      },
      ms);
  return found;
}

QStringList CopiesIn(const QString& folder) {
  return QDir(folder).entryList({u"recovery-*.123"_s}, QDir::Files);
}

// A copy is a sheet file whose bytes are exactly what the writer makes of what it holds, and it
// holds the typed rows.
QString CheckCopy(const QByteArray& bytes) {
  const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  const zabuki::ReadResult read = zabuki::ParseSheetFile(view);
  if (!read.Ok()) return u"the copy does not read as a sheet file"_s;
  if (read.content.rows.size() != static_cast<std::size_t>(kRows.size())) {
    return u"the copy holds %1 rows"_s.arg(read.content.rows.size());
  }
  for (qsizetype i = 0; i < kRows.size(); ++i) {
    const zabuki::RowRecord& row = read.content.rows[static_cast<std::size_t>(i)];
    if (QString::fromStdU16String(row.memo1) != kRows[i].memo1 ||
        QString::fromStdU16String(row.memo2) != kRows[i].memo2 || row.value != kRows[i].value) {
      return u"row %1 of the copy is not the row typed"_s.arg(i + 1);
    }
  }
  const zabuki::WindowGeometryText& g = read.content.geometry;
  const auto number = [](const std::u16string& text) {
    return QString::fromStdU16String(text).toFloat();
  };
  zabuki::RowTable table;
  table.ReplaceRows(read.content.rows);
  std::string again;
  if (!zabuki::FormatSheetFile({number(g.top), number(g.left), number(g.height), number(g.width)},
                               read.content.sheetMemo, table, again)
           .ok ||
      again != view) {
    return u"the copy is not what the sheet writer writes for its rows"_s;
  }
  return {};
}

class Program {
public:
  Program(const QString& display, const QString& state) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_s, display);
    env.insert(u"XDG_STATE_HOME"_s, state);
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(ZABUKI_PROGRAM), {});
  }
  ~Program() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(5000);
    }
  }
  QProcess process;
};

}  // namespace

class RecoveryKillTest : public QObject {
  Q_OBJECT

private:
  QString display_;

  // Types the rows into the new window: memo 1, memo 2 and the number, each with Enter.
  bool TypeRows(const QString& display, const QString& window) {
    if (!Xdo(display, {u"windowactivate"_s, u"--sync"_s, window})) return false;
    for (const TypedRow& row : kRows) {
      for (const QString& text : {row.memo1, row.memo2, row.number}) {
        if (!text.isEmpty() && !Xdo(display, {u"type"_s, u"--delay"_s, u"30"_s, u"--"_s, text})) {
          return false;
        }
        if (!Xdo(display, {u"key"_s, u"Return"_s})) return false;
      }
    }
    return true;
  }

  // A start without a file: the question, はい by Enter, and then the window's own copy of the
  // sheet it took back, which must be byte for byte the copy left over.
  void TakeBack(const QString& state, const QByteArray& left) {
    const QString folder = state + u"/zabuki"_s;
    Program again(display_, state);
    const QString dialog = FindWindow(display_, kDialogName);
    QVERIFY2(!dialog.isEmpty(), "the recovery question is asked");
    QVERIFY(Xdo(display_, {u"windowactivate"_s, u"--sync"_s, dialog}));
    QVERIFY(Xdo(display_, {u"key"_s, u"Return"_s}));
    // The copy left over is itself a copy with those bytes until the program has put it
    // aside: the take-back is done once it lies among the discarded and the program's own
    // copy holds the same bytes.
    const auto discarded = [&] {
      return QDir(folder + u"/discarded"_s).entryList({u"recovery-*.123"_s}).size();
    };
    QString own;
    QVERIFY(QTest::qWaitFor(
        [&] {
          const QStringList copies = CopiesIn(folder);
          own = copies.isEmpty() ? QString() : copies.front();
          return discarded() > 0 && !own.isEmpty() && ReadAll(folder + u'/' + own) == left;
        },
        10000));
    QCOMPARE(discarded(), 1);
    again.process.terminate();
    QVERIFY(again.process.waitForFinished(10000));
  }

private slots:
  void initTestCase() {
    display_ = qEnvironmentVariable("DISPLAY");
    QVERIFY2(!display_.isEmpty(), "runs on a real X11 desktop");
  }

  void killed_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("waitForTheCopy");
    QTest::newRow("SIGKILL") << int(SIGKILL) << true;
    QTest::newRow("SIGTERM at once") << int(SIGTERM) << false;
    QTest::newRow("SIGHUP at once") << int(SIGHUP) << false;
  }

  void killed() {
    QFETCH(int, signal);
    QFETCH(bool, waitForTheCopy);
    QTemporaryDir state;
    const QString folder = state.path() + u"/zabuki"_s;
    QByteArray left;
    {
      Program first(display_, state.path());
      const QString window = FindWindow(display_, u"新規データ"_s);
      QVERIFY2(!window.isEmpty(), "the window is shown");
      QVERIFY(TypeRows(display_, window));
      if (waitForTheCopy) {
        QVERIFY(QTest::qWaitFor(
            [&] {
              const QStringList copies = CopiesIn(folder);
              return !copies.isEmpty() &&
                     CheckCopy(ReadAll(folder + u'/' + copies.front())).isEmpty();
            },
            10000));
      } else {
        QTest::qWait(200);  // the keys have arrived; the copy's own delay has not run out
      }
      ::kill(static_cast<pid_t>(first.process.processId()), signal);
      QVERIFY(first.process.waitForFinished(10000));
      QCOMPARE(first.process.exitStatus(), QProcess::CrashExit);  // ended by the signal
      const QStringList copies = CopiesIn(folder);
      QCOMPARE(copies.size(), 1);
      left = ReadAll(folder + u'/' + copies.front());
    }
    const QString wrong = CheckCopy(left);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    TakeBack(state.path(), left);
  }

  void theDisplayGone() {
    QTemporaryDir state, session;
    const QString folder = state.path() + u"/zabuki"_s;
    // A display of this test's own, with a window manager, that it can take away.
    QProcess xvfb;
    const QString displayFile = session.filePath(u"display"_s);
    xvfb.setStandardOutputFile(displayFile);
    xvfb.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s,
                           u"-nolisten"_s, u"tcp"_s});
    QVERIFY(QTest::qWaitFor([&] { return !ReadAll(displayFile).trimmed().isEmpty(); }, 10000));
    const QString display = u":"_s + QString::fromLatin1(ReadAll(displayFile).trimmed());
    QProcess openbox;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_s, display);
    openbox.setProcessEnvironment(env);
    openbox.start(u"openbox"_s, {u"--sm-disable"_s});
    QVERIFY(openbox.waitForStarted());
    // The window manager is there once it has named its check window on the root.
    QVERIFY(QTest::qWaitFor(
        [&] {
          QProcess xprop;
          xprop.setProcessEnvironment(env);
          xprop.start(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s});
          return xprop.waitForFinished(5000) && xprop.readAllStandardOutput().contains("window id");
        },
        30000));  // openbox takes seconds to come up on a machine loaded by a sanitizer build

    QByteArray left;
    {
      Program first(display, state.path());
      const QString window = FindWindow(display, u"新規データ"_s);
      QVERIFY2(!window.isEmpty(), "the window is shown");
      QVERIFY(TypeRows(display, window));
      QVERIFY(QTest::qWaitFor(
          [&] {
            const QStringList copies = CopiesIn(folder);
            return !copies.isEmpty() &&
                   CheckCopy(ReadAll(folder + u'/' + copies.front())).isEmpty();
          },
          10000));
      xvfb.kill();
      QVERIFY(xvfb.waitForFinished(5000));
      QVERIFY(first.process.waitForFinished(10000));
      const QStringList copies = CopiesIn(folder);
      QCOMPARE(copies.size(), 1);
      left = ReadAll(folder + u'/' + copies.front());
    }
    openbox.kill();
    openbox.waitForFinished(5000);
    const QString wrong = CheckCopy(left);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    TakeBack(state.path(), left);
  }

  // A copy left by a run that ended, as the folder holds it.
  static QString LeaveCopy(const QString& folder, const QString& process) {
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString copy = folder + u"/recovery-"_s + process + u".123"_s;
    zabuki::RowTable rows;
    rows.ReplaceRows({zabuki::RowRecord{u"left", u"over", 5, {}}});
    if (!zabuki::WriteSheetFile(copy.toStdString(), {1500, 1500, 6360, 6060}, u"", rows).ok)
      return {};
    return copy;
  }

  // The question open, the program is killed or told to end: the next start asks again.
  void aQuestionNeverAnsweredIsAskedAgain_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGKILL") << int(SIGKILL);
    QTest::newRow("SIGTERM") << int(SIGTERM);
  }

  void aQuestionNeverAnsweredIsAskedAgain() {
    QFETCH(int, signal);
    QTemporaryDir state;
    const QString folder = state.path() + u"/zabuki"_s;
    const QString copy = LeaveCopy(folder, u"1-1"_s);
    QVERIFY(!copy.isEmpty());
    const QByteArray bytes = ReadAll(copy);
    {
      Program first(display_, state.path());
      QVERIFY2(!FindWindow(display_, kDialogName).isEmpty(), "the recovery question is asked");
      ::kill(static_cast<pid_t>(first.process.processId()), signal);
      QVERIFY(first.process.waitForFinished(10000));
    }
    QCOMPARE(ReadAll(copy), bytes);
    Program again(display_, state.path());
    const QString dialog = FindWindow(display_, kDialogName);
    QVERIFY2(!dialog.isEmpty(), "the question is asked again");
    // いいえ, by the dialog's frame: the copy goes aside now.
    QVERIFY(Xdo(display_, {u"windowactivate"_s, u"--sync"_s, dialog}));
    QVERIFY(Xdo(display_, {u"key"_s, u"Escape"_s}));
    QVERIFY(QTest::qWaitFor(
        [&] { return ReadAll(folder + u"/discarded/recovery-1-1.123"_s) == bytes; }, 10000));
    QVERIFY(!QFileInfo::exists(copy));
  }

  // Pipes and links planted among the copies neither hang the start nor lead it to another
  // file: the window and the question about the one sound copy come up, and nothing else moves.
  void pipesAndLinksInTheFolderAreNotFollowed() {
    QTemporaryDir state, elsewhere;
    const QString folder = state.path() + u"/zabuki"_s;
    const QString victim = elsewhere.filePath(u"victim"_s);
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("untouched") == 9);
    file.close();
    const QString sound = LeaveCopy(folder, u"1-1"_s);
    QVERIFY(::mkfifo(QFile::encodeName(sound.chopped(4) + u".json"_s).constData(), 0600) == 0);
    const QString piped = LeaveCopy(folder, u"2-2"_s);
    QFile::remove(piped);
    QVERIFY(::mkfifo(QFile::encodeName(piped).constData(), 0600) == 0);
    const QString linked = LeaveCopy(folder, u"3-3"_s);
    QVERIFY(QFile::link(victim, linked.chopped(4) + u".lock"_s));
    // A trim of a discarded/ that is a link would remove the files of the folder it points at.
    for (int i = 0; i < 8; ++i) {
      QFile other(elsewhere.filePath(u"recovery-9-%1.123"_s.arg(i)));
      QVERIFY(other.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(elsewhere.path(), folder + u"/discarded"_s));

    Program program(display_, state.path());
    const QString dialog = FindWindow(display_, kDialogName);
    QVERIFY2(!dialog.isEmpty(), "the question about the sound copy is asked");
    QVERIFY(Xdo(display_, {u"windowactivate"_s, u"--sync"_s, dialog}));
    QVERIFY(Xdo(display_, {u"key"_s, u"Escape"_s}));
    QVERIFY(QTest::qWaitFor([&] { return !QFileInfo::exists(sound); }, 10000));
    QCOMPARE(program.process.state(), QProcess::Running);
    QCOMPARE(ReadAll(victim), QByteArray("untouched"));
    QCOMPARE(QDir(elsewhere.path()).entryList({u"recovery-*"_s}, QDir::Files).size(), 8);
    QVERIFY(QFileInfo::exists(linked));
  }

  // With the folder out of reach, 62 rows typed at full speed: the warning comes up only once
  // the keys stop, so none of them is lost to it. The folder back, the next row reaches the
  // copy, which then holds every row as typed.
  void theWarningNeverTakesTypedKeys() {
    QTemporaryDir state;
    const QString folder = state.path() + u"/zabuki"_s;
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly) && blocker.write("in the way") == 10);
    blocker.close();
    Program program(display_, state.path());
    const QString window = FindWindow(display_, u"新規データ"_s);
    QVERIFY2(!window.isEmpty(), "the window is shown");
    QVERIFY(Xdo(display_, {u"windowactivate"_s, u"--sync"_s, window}));
    constexpr int kTyped = 62;
    // Each character and each Return as a key of its own; ten rows to a call, one call after
    // the other.
    const auto rows = [](int from, int to) {
      QStringList keys{u"key"_s, u"--delay"_s, u"8"_s};
      for (int k = from; k <= to; ++k) {
        for (const QString& text : {u"m%1"_s.arg(k), u"n%1"_s.arg(k), QString::number(k)}) {
          for (const QChar ch : text) keys << QString(ch);
          keys << u"Return"_s;
        }
      }
      return keys;
    };
    QElapsedTimer typing;
    typing.start();
    for (int k = 1; k <= kTyped; k += 10) QVERIFY(Xdo(display_, rows(k, std::min(k + 9, kTyped))));
    QVERIFY2(typing.elapsed() > 2000, "the typing outlasts the copy's delay");
    const QString warning = FindWindow(display_, u"^復元用のコピーを書き込めません。$"_s);
    QVERIFY2(!warning.isEmpty(), "the warning comes once the typing stops");
    QVERIFY(QFile::remove(folder));
    QVERIFY(Xdo(display_, {u"windowactivate"_s, u"--sync"_s, warning}));
    // Read, it closes on Return; a key in its first moments is still one typed for the window.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                   (void)Xdo(display_, {u"key"_s, u"Return"_s});
                   return Xdo(display_, {u"search"_s, u"--onlyvisible"_s, u"--name"_s,
                                         u"^復元用のコピーを書き込めません。$"_s})
                       .value_or(QString())
                       .isEmpty();
                 },
                 10000),
             "the warning closes on Return");
    QVERIFY(Xdo(display_, {u"windowactivate"_s, u"--sync"_s, window}));
    QVERIFY(Xdo(display_, rows(kTyped + 1, kTyped + 1)));
    QString wrong = u"no copy"_s;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                   const QStringList copies = CopiesIn(folder);
                   if (copies.isEmpty()) return false;
                   const QByteArray bytes = ReadAll(folder + u'/' + copies.front());
                   const zabuki::ReadResult read = zabuki::ParseSheetFile(
                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
                   if (!read.Ok()) return false;
                   wrong.clear();
                   if (read.content.rows.size() != kTyped + 1) {
                     wrong = u"the copy holds %1 rows"_s.arg(read.content.rows.size());
                     return false;
                   }
                   for (int k = 1; k <= kTyped + 1 && wrong.isEmpty(); ++k) {
                     const zabuki::RowRecord& r =
                         read.content.rows[static_cast<std::size_t>(k - 1)];
                     if (QString::fromStdU16String(r.memo1) != u"m%1"_s.arg(k) ||
                         QString::fromStdU16String(r.memo2) != u"n%1"_s.arg(k) || r.value != k)
                       wrong = u"row %1 is not as typed"_s.arg(k);
                   }
                   return wrong.isEmpty();
                 },
                 10000),
             qPrintable(wrong));
  }

  void aStartAndCloseWithNothingTypedLeavesNothing() {
    QTemporaryDir state;
    for (int start = 0; start < 2; ++start) {
      Program program(display_, state.path());
      const QString window = FindWindow(display_, u"新規データ"_s);
      QVERIFY2(!window.isEmpty(), "the window is shown");
      // No question comes up before or after the window.
      QTest::qWait(1000);
      QVERIFY(Xdo(display_, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, kDialogName})
                  .value_or(QString())
                  .isEmpty());
      // The close box, as the window manager's key gives it.
      QVERIFY(Xdo(display_, {u"windowactivate"_s, u"--sync"_s, window}));
      QVERIFY(Xdo(display_, {u"key"_s, u"alt+F4"_s}));
      QVERIFY(program.process.waitForFinished(10000));
      QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
      QCOMPARE(CopiesIn(state.path() + u"/zabuki"_s), QStringList());
    }
  }
};

QTEST_GUILESS_MAIN(RecoveryKillTest)
#include "tst_recoverykill.moc"
