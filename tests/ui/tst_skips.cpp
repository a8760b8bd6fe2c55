// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// A Qt Test skip stays a skip, except under ZABUKI_REQUIRE_ALL=1 (as CI runs the tests), where
// only the skips on the list do and any other fails its test function with the reason.

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// code is the probe's exit code, or -1 when it timed out or did not exit normally.
struct Outcome {
  int code = -1;
  QString out;
};

// Runs a single test function of the probe program in a process of its own, so the exit code tells
// about that function alone.
Outcome RunProbe(const QString& function, bool requireAll) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The child would otherwise inherit the variable from a CI run, and the row that expects a plain
  // skip for the missing tool would fail.
  env.remove(u"ZABUKI_REQUIRE_ALL"_s);
  if (requireAll) env.insert(u"ZABUKI_REQUIRE_ALL"_s, u"1"_s);
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(ZABUKI_SKIP_PROBE), {function});
  if (!process.waitForFinished(30000)) {
    process.kill();
    // The second wait lets the killed process end before the QProcess goes out of scope.
    process.waitForFinished();
    return {-1, u"still running after 30 s"_s};
  }
  // exitCode has a meaning after a normal exit only; a crash is reported as -1, which no row
  // expects.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput())};
}

}  // namespace

class SkipsTest : public QObject {
  Q_OBJECT

private slots:
  void skipsFailUnderRequireAllUnlessAllowed_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("requireAll");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("line");
    QTest::newRow("allowed") << u"forARootCase"_s << false << 0
                             << u"SKIP   : SkipProbe::forARootCase() only root can"_s;
    QTest::newRow("allowed, all required")
        << u"forARootCase"_s << true << 0 << u"SKIP   : SkipProbe::forARootCase() only root can"_s;
    QTest::newRow("a missing tool") << u"forAMissingTool"_s << false << 0
                                    << u"SKIP   : SkipProbe::forAMissingTool() probe-tool"_s;
    QTest::newRow("a missing tool, all required")
        << u"forAMissingTool"_s << true << 1
        << u"FAIL!  : SkipProbe::forAMissingTool() skipped, and ZABUKI_REQUIRE_ALL=1 allows no "
           u"such skip: probe-tool is not installed"_s;
  }
  void skipsFailUnderRequireAllUnlessAllowed() {
    QFETCH(QString, function);
    QFETCH(bool, requireAll);
    QFETCH(int, code);
    QFETCH(QString, line);
    const Outcome outcome = RunProbe(function, requireAll);
    // The output is checked first, so a mismatch prints what the probe wrote rather than a bare
    // exit code.
    QVERIFY2(outcome.out.contains(line), qPrintable(outcome.out));
    QCOMPARE(outcome.code, code);
  }
};

QTEST_GUILESS_MAIN(SkipsTest)
#include "tst_skips.moc"
