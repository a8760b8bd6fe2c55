// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The program as the desktop sees it: the id of its desktop entry and the icon it shows, which
// must be those that are installed.

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include "app/ApplicationSetup.h"
#include "ui/design/MainFormDesign.h"

using namespace Qt::StringLiterals;

namespace {

// The text of a Rich Text document written as ASCII with \\uN? escapes: what a reader sees,
// near enough to find words in it.
QString RtfText(const QByteArray& rtf) {
  QString text;
  for (qsizetype i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '\\' && i + 1 < rtf.size() && rtf[i + 1] == 'u' && i + 2 < rtf.size() &&
        (rtf[i + 2] == '-' || (rtf[i + 2] >= '0' && rtf[i + 2] <= '9'))) {
      qsizetype end = i + 3;
      while (end < rtf.size() && rtf[end] >= '0' && rtf[end] <= '9') ++end;
      const int code = rtf.mid(i + 2, end - i - 2).toInt();
      text.append(QChar(static_cast<char16_t>(code < 0 ? code + 0x10000 : code)));
      i = end;  // skips the one fallback character
    } else if (c == '\\') {
      while (i + 1 < rtf.size() && QChar::fromLatin1(rtf[i + 1]).isLetterOrNumber()) ++i;
    } else if (c != '{' && c != '}' && c != '\r' && c != '\n') {
      text.append(QChar::fromLatin1(c));
    }
  }
  return text;
}

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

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

  // The help document tells of every button, check box, field caption and the two answers of
  // the dialogs, by the texts the user sees.
  void theHelpDocumentNamesEveryControl() {
    QFile file(QStringLiteral(ZABUKI_HELP_DOCUMENT));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray rtf = file.readAll();
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg932"));
    const QString text = RtfText(rtf);
    QVERIFY(text.contains(u"【ざぶきのすけ】の使い方"_s));
    QStringList captions{u"いいよ"_s, u"やっぱりダメ"_s};
    for (const auto& controls :
         {zabuki::ui::MainFormControls(), zabuki::ui::CalculatorControls()}) {
      for (const zabuki::ui::ControlDef& control : controls) {
        if (!control.caption.empty())
          captions << QString::fromUtf16(control.caption.data(), control.caption.size());
      }
    }
    QVERIFY(captions.size() > 20);
    for (const QString& caption : captions) {
      QVERIFY2(text.contains(u"「"_s + caption + u"」"_s), qPrintable(caption));
    }
  }

  // Both forms of the help and the manual page tell a keyboard user of undo, of picking a row
  // with Enter or F2 and of selecting with Shift and the arrows; the manual names the folder
  // where a sheet not saved is kept.
  void theHelpAndTheManualTellOfTheKeys() {
    QFile document(QStringLiteral(ZABUKI_HELP_DOCUMENT));
    QFile page(QStringLiteral(ZABUKI_HELP_PAGE));
    QFile manual(QStringLiteral(ZABUKI_PACKAGING_DIR) + u"/zabuki.1"_s);
    for (QFile* file : {&document, &page, &manual}) {
      QVERIFY2(file->open(QIODevice::ReadOnly), qPrintable(file->fileName()));
    }
    QString html = QString::fromUtf8(page.readAll());
    html.remove(QRegularExpression(u"<[^>]*>"_s));
    const QString man = QString::fromUtf8(manual.readAll());
    const struct {
      QString name, text;
      QStringList keys;
    } forms[] = {
        {u"zabuki.wri"_s,
         RtfText(document.readAll()),
         {u"Ctrl+Z"_s, u"Ctrl+Y"_s, u"F2"_s, u"Shift+↑"_s, u"Shift+↓"_s, u"Shift+Tab"_s}},
        {u"zabuki.html"_s,
         html,
         {u"Ctrl+Z"_s, u"Ctrl+Y"_s, u"F2"_s, u"Shift+↑"_s, u"Shift+↓"_s, u"Shift+Tab"_s}},
        {u"zabuki.1"_s,
         man,
         {u"Ctrl+Z"_s, u"Ctrl+Y"_s, u"F2"_s, u"Shift+Up"_s, u"Shift+Down"_s, u"Shift+Tab"_s}},
    };
    for (const auto& form : forms) {
      for (const QString& key : form.keys) {
        QVERIFY2(form.text.contains(key), qPrintable(form.name + u": "_s + key));
      }
      // Tab moves on: it no longer enters a memo.
      QVERIFY2(!form.text.contains(u"または Tab"_s), qPrintable(form.name));
    }
    const qsizetype files = man.indexOf(u".SH FILES"_s);
    QVERIFY(files >= 0);
    const QString filesSection = man.mid(files, man.indexOf(u".SH "_s, files + 1) - files);
    QVERIFY2(filesSection.contains(u"$XDG_STATE_HOME/zabuki/"_s), qPrintable(filesSection));
    QVERIFY2(filesSection.contains(u"~/.local/state/zabuki/"_s), qPrintable(filesSection));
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
