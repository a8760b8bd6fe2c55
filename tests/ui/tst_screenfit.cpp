// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// A window place from a sheet file is kept on the desktop: the rectangle rules over any set of
// screens, the window itself with measures far beyond any screen, and the memory such a file
// costs the real program.

#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "app/ApplicationSetup.h"
#include "tests/support/QtSkip.h"
#include "tests/support/SheetBytes.h"
#include "tests/ui/WindowFixture.h"
#include "ui/place/ScreenFit.h"
#include "ui/place/Twips.h"

using namespace Qt::StringLiterals;
using zabuki::ui::KeptOnScreen;
using zabuki::ui::Twips;
using zabuki::ui::testing::Bytes;
using zabuki::ui::testing::Window;
using zabuki::ui::testing::WriteBytes;

using Areas = std::vector<QRect>;
Q_DECLARE_METATYPE(Areas)

namespace {

const QRect kScreen(0, 0, 1280, 1024);
const QRect kRightScreen(1280, 0, 1920, 1080);
const QRect kBelowPanel(0, 0, 1280, 994);  // a panel along the bottom

// A sheet file with no rows, written byte by byte: signature, the four measure lines, memo,
// five reserved lines.
QByteArray SheetWithMeasures(const QByteArrayList& measures) {
  QByteArray bytes = Bytes(zabuki::test::kFirstLineBytes);
  for (const QByteArray& line : measures) bytes += line + "\r\n";
  bytes += "\r\n";
  for (int i = 0; i < 5; ++i) bytes += "RESERVED\r\n";
  return bytes;
}

const QByteArrayList kOrdinary{" 300 ", " 600 ", " 7200 ", " 6900 "};  // top, left, height, width

#ifdef Q_OS_LINUX
struct Run {
  bool painted = false;  // ended by itself after its first paint
  QString how;           // how it ended otherwise
  long peakKilobytes = 0;
};

// The program with its first-paint probe, on the offscreen platform and ended by the probe, with
// its peak resident memory as the system counts it for that one process.
Run RunProgram(const QString& sheet, int addressSpaceMegabytes) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  process.setProcessEnvironment(env);
  QStringList arguments;
  if (addressSpaceMegabytes > 0) {
    arguments << u"--address-space-mb"_s << QString::number(addressSpaceMegabytes);
  }
  process.start(QStringLiteral(ZABUKI_PEAK_RSS),
                arguments << QStringLiteral(ZABUKI_PROGRAM) << sheet);
  Run run;
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    run.how = u"still running after a minute"_s;
    return run;
  }
  for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> words = line.split(' ');
    if (words.size() != 4 || words[0] != "peak-kb") continue;
    run.peakKilobytes = words[1].toLong();
    run.painted = words[2] == "exit" && words[3] == "0";
    if (!run.painted) run.how = QString::fromLatin1(words[2] + ' ' + words[3]);
    return run;
  }
  run.how = u"no figure: "_s + QString::fromLocal8Bit(process.readAllStandardError());
  return run;
}

constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif
#endif

}  // namespace

class ScreenFitTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void rectangleRules_data() {
    QTest::addColumn<Areas>("areas");
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QRect>("kept");
    const Areas one{kScreen}, two{kScreen, kRightScreen}, panel{kBelowPanel};
    QTest::newRow("inside is kept")
        << one << QRect(100, 100, 406, 449) << QRect(100, 100, 406, 449);
    QTest::newRow("a little out is kept")
        << one << QRect(950, 600, 406, 449) << QRect(950, 600, 406, 449);
    QTest::newRow("mostly right of it moves just inside")
        << one << QRect(1100, 100, 406, 449) << QRect(874, 100, 406, 449);
    QTest::newRow("mostly above it moves down")
        << one << QRect(100, -300, 406, 449) << QRect(100, 0, 406, 449);
    QTest::newRow("far off goes to the nearest edge")
        << one << QRect(-66667, 300, 406, 449) << QRect(0, 300, 406, 449);
    QTest::newRow("too wide takes the width and moves in")
        << one << QRect(100, 100, 66667, 449) << QRect(0, 100, 1280, 449);
    QTest::newRow("too tall takes the height and moves in")
        << one << QRect(100, 100, 406, 66667) << QRect(100, 0, 406, 1024);
    QTest::newRow("too big everywhere fills the area")
        << one << QRect(66667, 66667, 66667, 66667) << kScreen;
    QTest::newRow("the panel is not available")
        << panel << QRect(100, 800, 406, 449) << QRect(100, 545, 406, 449);
    QTest::newRow("on the second screen is kept")
        << two << QRect(2000, 500, 406, 449) << QRect(2000, 500, 406, 449);
    QTest::newRow("across two screens is kept")
        << two << QRect(1100, 100, 406, 449) << QRect(1100, 100, 406, 449);
    QTest::newRow("below the second screen goes up on it")
        << two << QRect(2000, 3000, 406, 449) << QRect(2000, 631, 406, 449);
    QTest::newRow("too wide for the first screen it stands on")
        << two << QRect(100, 100, 1500, 449) << QRect(0, 100, 1280, 449);
    QTest::newRow("no screen known keeps it")
        << Areas{} << QRect(-5000, 0, 10, 10) << QRect(-5000, 0, 10, 10);
  }

  void rectangleRules() {
    QFETCH(Areas, areas);
    QFETCH(QRect, outer);
    QFETCH(QRect, kept);
    QCOMPARE(KeptOnScreen(outer, areas), kept);
  }

  void measuresBeyondAnyScreen_data() {
    QTest::addColumn<bool>("startUp");  // else through 読込み
    QTest::addColumn<int>("line");      // 0 top, 1 left, 2 height, 3 width
    QTest::addColumn<QByteArray>("value");
    const char* names[] = {"top", "left", "height", "width"};
    for (bool startUp : {true, false}) {
      for (int line = 0; line < 4; ++line) {
        for (const char* value : {" 1E+06 ", " 3.4E+38 ", " -1E+06 "}) {
          QTest::addRow("%s, %s%s", startUp ? "start-up" : "open", names[line], value)
              << startUp << line << QByteArray(value);
        }
      }
    }
  }

  void measuresBeyondAnyScreen() {
    QFETCH(bool, startUp);
    QFETCH(int, line);
    QFETCH(QByteArray, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"huge.123"_s);
    QByteArrayList measures = kOrdinary;
    measures[line] = value;
    WriteBytes(path, SheetWithMeasures(measures));

    Window w(startUp ? path : QString());
    QVERIFY(w.loaded);
    QVERIFY(w.WaitActive());
    if (!startUp) w.Open(path);
    QVERIFY(w.platform.messages.empty());
    const QRect area = w.form->screen()->availableGeometry();
    const QRect outer = w.form->frameGeometry();
    QVERIFY2(area.contains(outer), qPrintable(u"outer %1,%2 %3x%4 on %5x%6"_s.arg(outer.x())
                                                  .arg(outer.y())
                                                  .arg(outer.width())
                                                  .arg(outer.height())
                                                  .arg(area.width())
                                                  .arg(area.height())));
    // The measures that were ordinary are kept.
    const Twips twips = Twips::ForScreen(w.form->screen());
    if (line != 0 && line != 2) QCOMPARE(outer.top(), twips.ToPxY(300));
    if (line != 1 && line != 3) QCOMPARE(outer.left(), twips.ToPxX(600));
    if (line != 2) QCOMPARE(outer.height(), twips.ToPxY(7200));
    if (line != 3) QCOMPARE(outer.width(), twips.ToPxX(6900));
  }

  // The program with all four measures at 1E+06 needs about what it needs for an ordinary
  // sheet: its window, and so its backing store, is no larger than the screen.
  void hugeMeasuresCostNoMemory() {
#ifndef Q_OS_LINUX
    ZABUKI_QSKIP("peak memory of a child is measured on Linux");
#else
    QTemporaryDir dir;
    const QString ordinary = dir.filePath(u"ordinary.123"_s);
    const QString huge = dir.filePath(u"huge.123"_s);
    WriteBytes(ordinary, SheetWithMeasures(kOrdinary));
    WriteBytes(huge, SheetWithMeasures({" 1E+06 ", " 1E+06 ", " 1E+06 ", " 1E+06 "}));

    // A window the size of the stored measures would take gigabytes: an address-space limit
    // stops it before it can crowd the machine (the sanitizer's shadow memory rules one out).
    const int limit = kSanitized ? 0 : 2048;
    const Run floor = RunProgram(ordinary, limit);
    QVERIFY2(floor.painted, qPrintable(floor.how));
    constexpr long kHeadroomKilobytes = 64 * 1024;
    const Run run = RunProgram(huge, limit);
    QVERIFY2(run.painted, qPrintable(run.how));
    qInfo("peak resident memory: %ld kB with the huge measures, %ld kB with ordinary ones",
          run.peakKilobytes, floor.peakKilobytes);
    QVERIFY2(run.peakKilobytes < floor.peakKilobytes + kHeadroomKilobytes,
             qPrintable(u"peak %1 kB against %2 kB for an ordinary sheet"_s.arg(run.peakKilobytes)
                            .arg(floor.peakKilobytes)));
#endif
  }
};

QTEST_MAIN(ScreenFitTest)
#include "tst_screenfit.moc"
