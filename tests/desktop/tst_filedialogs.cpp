// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The Open and Save dialogs under the GTK platform theme, as a GNOME desktop would start the
// program: their captions, the extension on a name typed without one, and nothing left in the
// user's configuration or in the desktop's recent files but the name as written.

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/ApplicationSetup.h"
#include "ui/platform/QtPlatform.h"

using namespace Qt::StringLiterals;
using zabuki::ui::FileKind;
using zabuki::ui::QtPlatform;

namespace {

// Whatever dialog is up: Qt's own, or the GTK one behind a QFileDialog that shows no widgets.
QFileDialog* ShownDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QFileDialog*>(widget)) return dialog;
  }
  return nullptr;
}

QStringList FilesUnder(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files;
}

QString ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class FileDialogsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void dialogsHaveCaptionsAndKeepTheExtension_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("caption");
    QTest::newRow("save") << true << u"名前を付けて保存"_s;
    QTest::newRow("open") << false << u"開く"_s;
  }

  void dialogsHaveCaptionsAndKeepTheExtension() {
    QFETCH(bool, save);
    QFETCH(QString, caption);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QFile::remove(config + u"/QtProject.conf"_s);
    QDir(data).removeRecursively();
    const QStringList before = FilesUnder(config);  // what the desktop's own libraries keep
    QTemporaryDir dir;
    const QString written = dir.filePath(u"kakei.123"_s);
    if (!save) {
      QFile file(written);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }

    QString title;
    bool ownWidgets = false;
    QTimer::singleShot(500, this, [&] {
      QFileDialog* dialog = ShownDialog();
      if (!dialog) return;
      title = dialog->windowTitle();
      auto* edit = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
      ownWidgets = edit && edit->isVisible();
      if (!ownWidgets) return dialog->reject();  // GTK's dialog: nothing to type into here
      QTest::keyClicks(edit, u"kakei"_s);
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    QtPlatform platform;
    const QString chosen = save ? platform.AskSaveFileName(nullptr, {}, FileKind::Sheet, dir.path())
                                : platform.AskOpenFileName(nullptr, dir.path());
    QVERIFY2(ownWidgets, "the dialog shows no file name field of Qt's");
    QCOMPARE(title, caption);
    QCOMPARE(QFileInfo(chosen).fileName(), u"kakei.123"_s);
    // Nothing of the dialog in the user's configuration; the recent files, where a dialog
    // records any, name the file as written.
    const QStringList after = FilesUnder(config);
    QVERIFY2(after == before, qPrintable(after.join(u", "_s)));
    const QString recent = ReadAll(data + u"/recently-used.xbel"_s);
    QVERIFY2(!recent.contains(u"kakei\""_s), qPrintable(recent));
  }
};

int main(int argc, char** argv) {
  // Set before the application exists, as a GNOME session would.
  qputenv("QT_QPA_PLATFORMTHEME", "gtk3");
  QApplication app(argc, argv);
  FileDialogsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_filedialogs.moc"
