// The program as the desktop sees it: the id of its desktop entry and the icon it shows, which
// must be those that are installed.

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QSettings>
#include <QTest>

#include "ApplicationSetup.h"

using namespace Qt::StringLiterals;

class DesktopTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::ui::PrepareApplication(); }

  void theDesktopEntryIsTheInstalledOne() {
    const QString id = QGuiApplication::desktopFileName();
    QVERIFY(!id.isEmpty());
    const QString entry = QStringLiteral(ZABUKI_PACKAGING_DIR) + u'/' + id + u".desktop"_s;
    QVERIFY2(QFile::exists(entry), qPrintable(entry));
    QSettings desktop(entry, QSettings::IniFormat);
    desktop.beginGroup(u"Desktop Entry"_s);
    QCOMPARE(desktop.value(u"Icon"_s).toString(), id);
    QCOMPARE(desktop.value(u"StartupWMClass"_s).toString(), QApplication::applicationName());
    QVERIFY(QFile::exists(QStringLiteral(ZABUKI_PACKAGING_DIR) + u'/' + id + u".svg"_s));
  }

  // The ruled sheet: a blue border and blue rules on the window's green, at every size.
  void theWindowIconIsTheRuledSheet() {
    const QIcon icon = QApplication::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int side : {16, 32, 48, 64}) {
      QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
      const QImage image = icon.pixmap(side, side).toImage();
      QCOMPARE(image.size(), QSize(side, side));
      const QColor border = image.pixelColor(0, side / 2);
      QVERIFY2(border.blue() > 200 && border.green() < 100, qPrintable(border.name()));
      const QColor sheet = image.pixelColor(side / 3, side * 3 / 8);  // between two rules
      QCOMPARE(sheet.name(), u"#c0ffc0"_s);
    }
    // A rule crosses the sheet a quarter of the way down.
    const QImage big = icon.pixmap(64, 64).toImage();
    QCOMPARE(big.pixelColor(20, 16).name(), u"#0000ff"_s);
  }
};

QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
