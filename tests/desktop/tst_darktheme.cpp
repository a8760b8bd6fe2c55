// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// A dark desktop theme (GTK's Adwaita dark through Qt's gtk3 platform theme) on a real X11
// screen: the window keeps dark text on the design's light colours, as read from the screen.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "app/ApplicationSetup.h"
#include "tests/support/QtSkip.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::testing::Window;

namespace {

// The darkest and the lightest grey of a part of the screen.
std::pair<int, int> DarkestAndLightest(const QImage& picture) {
  int darkest = 255, lightest = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const int grey = qGray(picture.pixel(x, y));
      darkest = std::min(darkest, grey);
      lightest = std::max(lightest, grey);
    }
  }
  return {darkest, lightest};
}

// Counts the paint events a widget gets.
class PaintCount : public QObject {
public:
  explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

class DarkThemeTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    // The desktop's own palette, before the program sets its own.
    if (qGray(QApplication::palette().color(QPalette::Window).rgb()) > 128) {
      ZABUKI_QSKIP(
          "the gtk3 platform theme gives no dark palette here "
          "(qt6-gtk-platformtheme and gnome-themes-extra, scripts/setup.sh installs them)");
    }
    zabuki::app::PrepareApplication();
  }

  void textsStayDarkOnTheScreen_data() {
    QTest::addColumn<QString>("control");
    for (const char* name :
         {names::kTotalLabel, names::kAverageLabel, names::kTotalCaption, names::kStatusLabel,
          names::kNumberField, names::kCalculatorDisplay, names::kSaveButton,
          names::kSortMemo1Button, names::kCalcEqualsButton, names::kMemo1Box, names::kGrid}) {
      QTest::newRow(name) << QString::fromLatin1(name);
    }
  }

  void textsStayDarkOnTheScreen() {
    QFETCH(QString, control);
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeAndEnter(names::kNumberField, u"9593.5"_s);
    w.Type(names::kNumberField, u"12"_s);
    w.Type(names::kCalculatorDisplay, u"8*3"_s);
    auto* widget = w.Get<QWidget>(control.toLatin1().constData());
    QVERIFY(widget);
    // Painted anew after the last change: the paint and the flush to the X server go together,
    // and the server answers the grab below after what it was sent before.
    const PaintCount count(widget);
    widget->update();
    QTRY_VERIFY(count.paints > 0);
    const QRect inside(widget->mapToGlobal(QPoint(2, 2)), widget->size() - QSize(4, 4));
    QScreen* screen = w.form->screen();
    const QImage picture =
        screen->grabWindow(0, inside.x(), inside.y(), inside.width(), inside.height()).toImage();
    QVERIFY(!picture.isNull());
    const auto [darkest, lightest] = DarkestAndLightest(picture);
    // Black text on a light ground: a light theme's text would be nearly as light as the ground.
    QVERIFY2(darkest < 90 && lightest > 180,
             qPrintable(u"%1: darkest %2, lightest %3"_s.arg(control).arg(darkest).arg(lightest)));
  }
};

int main(int argc, char** argv) {
  // Set before the application exists, as a desktop session would.
  qputenv("QT_QPA_PLATFORMTHEME", "gtk3");
  qputenv("GTK_THEME", "Adwaita:dark");
  QApplication app(argc, argv);
  DarkThemeTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_darktheme.moc"
