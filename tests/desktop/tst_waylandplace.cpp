// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The window on a Wayland compositor, which tells a client nothing of its place: the measures a
// sheet file brings in go back unchanged on Save, and a size the user changed goes back grown by
// as much.

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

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

QByteArray Line(double measure) { return ' ' + QByteArray::number(measure) + " \r"; }

}  // namespace

class WaylandPlaceTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    zabuki::app::PrepareApplication();
    QVERIFY2(QGuiApplication::platformName().startsWith(u"wayland"_s),
             qPrintable(QGuiApplication::platformName()));
  }

  void measuresGoBackAsRead_data() {
    QTest::addColumn<bool>("startUp");  // else through 読込み
    QTest::addColumn<QSize>("resizedBy");
    QTest::newRow("start-up, as it came") << true << QSize(0, 0);
    QTest::newRow("open, as it came") << false << QSize(0, 0);
    QTest::newRow("start-up, resized by the user") << true << QSize(30, 20);
    QTest::newRow("open, resized by the user") << false << QSize(40, -10);
  }

  void measuresGoBackAsRead() {
    QFETCH(bool, startUp);
    QFETCH(QSize, resizedBy);
    // Between two pixels, and above the minimum size with the compositor's frame.
    const WindowGeometry stored{4297.5, 1507.5, 7072.5, 6487.5};
    QTemporaryDir dir;
    const QString path = dir.filePath(u"in.123"_s);
    WriteSheet(path, {{u"a"_s, u"b"_s, 1}}, stored);
    Window w(startUp ? path : QString());
    QVERIFY(w.loaded);
    QTRY_VERIFY(w.form->isVisible() && w.form->windowHandle()->isExposed());
    if (!startUp) w.Open(path);
    const QSize size = w.form->size();
    QTRY_COMPARE(w.form->size(), size);
    if (!resizedBy.isNull()) {
      w.form->resize(size + resizedBy);  // as a drag of the frame ends
      QTRY_COMPARE(w.form->size(), size + resizedBy);
    }
    const Twips twips = Twips::ForScreen(w.form->screen());
    const QString saved = dir.filePath(u"out.123"_s);
    w.platform.QueueFileName(saved);
    w.Click(names::kSaveButton);
    const QList<QByteArray> expected = {Line(stored.top), Line(stored.left),
                                        Line(stored.height + twips.ToTwipsY(resizedBy.height())),
                                        Line(stored.width + twips.ToTwipsX(resizedBy.width()))};
    QCOMPARE(MeasureLines(saved), expected);
  }
};

QTEST_MAIN(WaylandPlaceTest)
#include "tst_waylandplace.moc"
