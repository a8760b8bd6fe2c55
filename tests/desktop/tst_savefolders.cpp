// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The real file dialogs after a start-up load of a path relative to the working folder: the
// folder the dialog shows and the name it proposes together name the sheet's own place, and
// accepting them writes the file there, for Save and for the PDF file of a print without a
// printer.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/ApplicationSetup.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"
#include "ui/platform/QtPlatform.h"
#include "ui/window/MainForm.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::testing::WriteSheet;

namespace {

// Qt's own file dialogs; every other call of the desktop is recorded or refused, and there is
// no printer.
class RealDialogs final : public zabuki::ui::Platform {
public:
  QStringList messages;

  void ShowMessage(QWidget*, const QString& text, const QString&, zabuki::ui::MessageStyle,
                   zabuki::ui::MessageKind) override {
    messages << text;
  }
  QString AskOpenFileName(QWidget* owner, const QString& folder) override {
    return real_.AskOpenFileName(owner, folder);
  }
  QString AskSaveFileName(QWidget* owner, const QString& proposedName, zabuki::ui::FileKind kind,
                          const QString& folder) override {
    return real_.AskSaveFileName(owner, proposedName, kind, folder);
  }
  void Beep() override {}
  void SetBusy(bool) override {}
  bool OpenDocument(const QUrl&, std::function<void()>) override { return false; }
  bool HasProgramForDocument(const QString&) override { return false; }
  QString FindProgram(const QString&) override { return {}; }
  bool StartProgram(const QString&, const QStringList&) override { return false; }
  zabuki::DefaultPrinterResult PrintOnDefaultPrinter(const zabuki::RowTable&, std::u16string_view,
                                                     std::u16string_view) override {
    zabuki::DefaultPrinterResult none;
    none.offerPdf = true;
    return none;
  }
  bool AskRecovery(QWidget*, const QString&) override { return false; }
  ChangedFileAnswer AskChangedFile(QWidget*, const QString&) override {
    return ChangedFileAnswer::Cancel;
  }
  void ExitProcess(int) override {}

private:
  zabuki::ui::QtPlatform real_;
};

// What the user saw in a file dialog before pressing Enter in its name field.
struct Seen {
  QString folder, name;
};

// Answers the next file dialog that shows with Enter, as it stands.
class EnterInTheNextFileDialog {
public:
  EnterInTheNextFileDialog() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible()) return;
      timer_.stop();
      auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
      if (!name) {
        seen_ = Seen{u"(not Qt's own dialog)"_s, {}};
        dialog->reject();
        return;
      }
      seen_ = Seen{dialog->directory().absolutePath(), name->text()};
      QTest::keyClick(name, Qt::Key_Return);
    });
    timer_.start();
  }
  std::optional<Seen> seen() const { return seen_; }

private:
  QTimer timer_;
  std::optional<Seen> seen_;
};

// The working folder for as long as it lives.
class WorkingFolder {
public:
  explicit WorkingFolder(const QString& path) : before_(QDir::currentPath()) {
    QDir::setCurrent(path);
  }
  ~WorkingFolder() { QDir::setCurrent(before_); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
  QString before_;
};

}  // namespace

class SaveFoldersTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void theDialogsWriteWhereTheyShow_data() {
    QTest::addColumn<QString>("from");  // the working folder, under the test's folder
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("sheet");  // the file it names, under the test's folder
    QTest::newRow("into a subfolder") << u"work"_s << u"sub/five.123"_s << u"work/sub/five.123"_s;
    QTest::newRow("up to the parent") << u"work/sub"_s << u"../five.123"_s << u"work/five.123"_s;
    QTest::newRow("a bare name") << u"work"_s << u"five.123"_s << u"work/five.123"_s;
    QTest::newRow("an absolute path")
        << u"work"_s << u"<abs>/work/sub/five.123"_s << u"work/sub/five.123"_s;
  }

  void theDialogsWriteWhereTheyShow() {
    QFETCH(QString, from);
    QFETCH(QString, commandLine);
    QFETCH(QString, sheet);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(u"work/sub/sub"_s));
    QVERIFY(QDir(dir.path()).mkpath(u"work/work/sub"_s));
    WriteSheet(dir.filePath(u"work/five.123"_s), {{u"in work"_s, u""_s, 1}});
    WriteSheet(dir.filePath(u"work/sub/five.123"_s), {{u"in sub"_s, u""_s, 2}});
    const QFileInfo loaded(dir.filePath(sheet));
    const WorkingFolder working(dir.filePath(from));

    RealDialogs platform;
    zabuki::ui::MainForm form(platform);
    QVERIFY(form.Load({commandLine.replace(u"<abs>"_s, dir.path()), {}}));
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // The print without a printer offers a PDF file beside the sheet.
    form.findChild<QPushButton*>(QString::fromLatin1(names::kPrintButton))->click();
    QDialog* print = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
      return (print = form.findChild<QDialog*>(QString::fromLatin1(names::kPrintDialog)));
    }));
    QTRY_VERIFY(print->isVisible());
    const QString pdf = loaded.absolutePath() + u"/five.pdf"_s;
    {
      const EnterInTheNextFileDialog answer;
      print->findChild<QPushButton*>(QString::fromLatin1(names::kYesButton))->click();
      QVERIFY(answer.seen());
      QCOMPARE(answer.seen()->folder, loaded.absolutePath());
      QCOMPARE(QFileInfo(QDir(answer.seen()->folder), answer.seen()->name).absoluteFilePath(), pdf);
    }
    QVERIFY(QFileInfo::exists(pdf));
    QCOMPARE(platform.messages.size(), 2);  // the offer of a PDF file, and where it went
    QVERIFY2(platform.messages[1].endsWith(QDir::toNativeSeparators(pdf)),
             qPrintable(platform.messages[1]));

    // Save, after the file was deleted: it comes back where it was, nowhere else.
    QVERIFY(QFile::remove(loaded.absoluteFilePath()));
    {
      const EnterInTheNextFileDialog answer;
      form.findChild<QPushButton*>(QString::fromLatin1(names::kSaveButton))->click();
      QVERIFY(answer.seen());
      QCOMPARE(answer.seen()->folder, loaded.absolutePath());
      QCOMPARE(QFileInfo(QDir(answer.seen()->folder), answer.seen()->name).absoluteFilePath(),
               loaded.absoluteFilePath());
    }
    QCOMPARE(platform.messages.size(), 2);  // those of the print only
    QVERIFY(QFileInfo::exists(loaded.absoluteFilePath()));
    QCOMPARE(form.windowTitle(), u"【ざぶきのすけ】Ver.1.0  five.123"_s);

    // Nothing went into the folders a path resolved twice would have named.
    QCOMPARE(QDir(dir.filePath(u"work/sub/sub"_s)).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(dir.filePath(u"work/work/sub"_s)).entryList(QDir::Files), QStringList());
  }
};

QTEST_MAIN(SaveFoldersTest)
#include "tst_savefolders.moc"
