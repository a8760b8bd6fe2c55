// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The window's place on a real desktop, where a window manager puts a frame around it: the
// measures a sheet file brings in come back unchanged on Save, and the window and its dialogs
// are centred by their outer size, frame included.

#include <QDialog>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "app/ApplicationSetup.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"
#include "ui/place/Twips.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::WindowGeometry;
using zabuki::ui::Twips;
using zabuki::ui::testing::MeasureLines;
using zabuki::ui::testing::Window;
using zabuki::ui::testing::WriteSheet;

namespace {

bool FrameKnown(const QWidget* window) { return window->frameGeometry().size() != window->size(); }

// Saves through the window's Save command, as the user does.
QList<QByteArray> SaveAndReadMeasures(Window& w, const QString& path) {
  w.platform.QueueFileName(path);
  w.Click(names::kSaveButton);
  return MeasureLines(path);
}

QPoint CentreOffset(const QRect& inner, const QRect& outer) {
  return inner.center() - outer.center();
}

}  // namespace

class WindowPlaceTest : public QObject {
  Q_OBJECT

private:
  Twips twips_;

  QRect OuterPx(const WindowGeometry& g) const {
    return {twips_.ToPxX(g.left), twips_.ToPxY(g.top), twips_.ToPxX(g.width),
            twips_.ToPxY(g.height)};
  }

private slots:
  void initTestCase() {
    zabuki::app::PrepareApplication();
    twips_ = Twips::ForScreen(QGuiApplication::primaryScreen());
    QVERIFY2(QGuiApplication::platformName() == u"xcb"_s, "runs on a real X11 desktop");
  }

  void measuresComeBackUnchanged_data() {
    QTest::addColumn<bool>("startUp");  // else through 読込み
    QTest::addColumn<WindowGeometry>("stored");
    const WindowGeometry minimum{1500, 1500, 6765, 6180};
    const WindowGeometry larger{300, 600, 7200, 6900};
    QTest::newRow("start-up, the minimum") << true << minimum;
    QTest::newRow("start-up, larger") << true << larger;
    QTest::newRow("open, the minimum") << false << minimum;
    QTest::newRow("open, larger") << false << larger;
    // Measures that fall between two pixels, as a scaled desktop or another system writes them.
    const WindowGeometry between{1507.5, 2257.5, 6772.5, 6187.5};
    QTest::newRow("start-up, between pixels") << true << between;
    QTest::newRow("open, between pixels") << false << between;
  }

  // Two rounds of load and save: a window that creeps shows it in the second file at the latest.
  void measuresComeBackUnchanged() {
    QFETCH(bool, startUp);
    QFETCH(WindowGeometry, stored);
    QTemporaryDir dir;
    QString path = dir.filePath(u"0.123"_s);
    WriteSheet(path, {{u"a"_s, u"b"_s, 1}}, stored);
    const QList<QByteArray> written = MeasureLines(path);
    QCOMPARE(written.size(), 4);
    for (int round = 1; round <= 2; ++round) {
      Window w(startUp ? path : QString());
      QVERIFY(w.loaded);
      QVERIFY(w.WaitActive());
      if (!startUp) w.Open(path);
      QTRY_VERIFY(FrameKnown(w.form.get()));
      // The window settles at the stored outer rectangle; the saved lines are the real check.
      (void)QTest::qWaitFor([&] { return w.form->frameGeometry() == OuterPx(stored); }, 2000);
      const QString next = dir.filePath(QString::number(round) + u".123"_s);
      const QList<QByteArray> saved = SaveAndReadMeasures(w, next);
      QCOMPARE(saved, written);
      // A scaled desktop frames the window in whole device pixels: an edge may lie a pixel off.
      const int slack = w.form->devicePixelRatioF() == 1.0 ? 0 : 1;
      const QRect outer = w.form->frameGeometry(), expected = OuterPx(stored);
      QVERIFY2(std::abs(outer.left() - expected.left()) <= slack &&
                   std::abs(outer.top() - expected.top()) <= slack &&
                   std::abs(outer.right() - expected.right()) <= slack &&
                   std::abs(outer.bottom() - expected.bottom()) <= slack,
               qPrintable(u"outer %1,%2 %3x%4"_s.arg(outer.x())
                              .arg(outer.y())
                              .arg(outer.width())
                              .arg(outer.height())));
      path = next;
    }
  }

  // A sheet saved on a larger screen: the window comes back inside this one, frame and all, at
  // its own size.
  void mostlyOffTheScreenIsMovedInside() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"wide.123"_s);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const WindowGeometry stored{300, static_cast<float>(twips_.ToTwipsX(screen.right() - 100)),
                                7200, 6900};
    WriteSheet(path, {}, stored);
    Window w(path);
    QVERIFY(w.WaitActive());
    QTRY_VERIFY(FrameKnown(w.form.get()));
    const QRect outer = OuterPx(stored);
    QTRY_COMPARE(w.form->frameGeometry(),
                 QRect(QPoint(screen.right() + 1 - outer.width(), outer.top()), outer.size()));
  }

  void newSheetIsCentredByItsOuterSize() {
    Window w;
    QVERIFY(w.WaitActive());
    QTRY_VERIFY(FrameKnown(w.form.get()));
    const QRect screen = w.form->screen()->geometry();
    QTRY_VERIFY2(CentreOffset(w.form->frameGeometry(), screen).manhattanLength() <= 1,
                 qPrintable(u"outer %1,%2 on %3x%4"_s.arg(w.form->frameGeometry().x())
                                .arg(w.form->frameGeometry().y())
                                .arg(screen.width())
                                .arg(screen.height())));
    QCOMPARE(w.form->size(), QSize(twips_.ToPxX(6060), twips_.ToPxY(6360)));
  }

  void dialogsAreCentredByTheirOuterSize_data() {
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("dialog");
    QTest::newRow("clear all") << QByteArray(names::kClearAllButton)
                               << QByteArray(names::kClearAllDialog);
    QTest::newRow("print") << QByteArray(names::kPrintButton) << QByteArray(names::kPrintDialog);
    QTest::newRow("quit") << QByteArray(names::kQuitButton) << QByteArray(names::kQuitDialog);
  }

  void dialogsAreCentredByTheirOuterSize() {
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, dialog);
    Window w;
    QVERIFY(w.WaitActive());
    QTRY_VERIFY(FrameKnown(w.form.get()));
    QDialog* opened = w.OpenDialog(button.constData(), dialog.constData());
    QVERIFY(opened);
    QTRY_VERIFY(FrameKnown(opened));
    QTRY_VERIFY2(
        CentreOffset(opened->frameGeometry(), w.form->frameGeometry()).manhattanLength() <= 1,
        qPrintable(u"dialog %1,%2 %3x%4 over %5,%6 %7x%8"_s.arg(opened->frameGeometry().x())
                       .arg(opened->frameGeometry().y())
                       .arg(opened->frameGeometry().width())
                       .arg(opened->frameGeometry().height())
                       .arg(w.form->frameGeometry().x())
                       .arg(w.form->frameGeometry().y())
                       .arg(w.form->frameGeometry().width())
                       .arg(w.form->frameGeometry().height())));
    QVERIFY(Window::Answer(opened, names::kNoButton));
  }
};

QTEST_MAIN(WindowPlaceTest)
#include "tst_windowplace.moc"
