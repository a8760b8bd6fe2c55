// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Sheet files dropped on the window, and the folders the file dialogs start in with the names
// they propose.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ApplicationSetup.h"
#include "app/CommandLine.h"
#include "core/qt/QtText.h"
#include "sheetfile/SheetFile.h"
#include "tests/support/QtSkip.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"
#include "ui/input/InputHold.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::InputHold;
using zabuki::ui::kWarningMessage;
using zabuki::ui::testing::RunQueued;
using zabuki::ui::testing::Snapshot;
using zabuki::ui::testing::Take;
using zabuki::ui::testing::Window;
using zabuki::ui::testing::WriteBytes;
using zabuki::ui::testing::WriteSheet;

namespace {

const QString kCannotOpen = u"データを読込めません。"_s;

// A drag that enters the widget and is dropped on it, as the window system delivers them.
// True when the widget took the drag; the drop's handling runs from the event loop.
bool Drop(QWidget* target, std::unique_ptr<QMimeData> mime,
          Qt::DropActions actions = Qt::CopyAction, Qt::DropAction* taken = nullptr) {
  const QPointF at = QRectF(target->rect()).center();
  QDragEnterEvent enter(at.toPoint(), actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at.toPoint(), actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(at, actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  if (taken) *taken = drop.dropAction();
  RunQueued();  // whatever the drop queued has run, or nothing was queued
  return drop.isAccepted();
}

// As a file manager drags them: the addresses, and their text for programs that take text.
std::unique_ptr<QMimeData> Files(const QList<QUrl>& urls) {
  auto mime = std::make_unique<QMimeData>();
  mime->setUrls(urls);
  QStringList lines;
  for (const QUrl& url : urls) lines << url.toString();
  mime->setText(lines.join(u'\n'));
  return mime;
}

}  // namespace

class DropFoldersTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void aDroppedFileLoadsAsTheOpenCommandWould_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("on the window") << QString::fromLatin1(names::kMainForm);
    QTest::newRow("on an entry field") << QString::fromLatin1(names::kMemo1Field);
    QTest::newRow("on the grid") << QString::fromLatin1(names::kGrid);
  }

  void aDroppedFileLoadsAsTheOpenCommandWould() {
    QFETCH(QString, target);
    QTemporaryDir dir;
    const QString sheet = dir.filePath(u"家計 2024.123"_s);
    WriteSheet(sheet, {{u"rent"_s, u"may"_s, 100}, {u"food"_s, u""_s, 50.5}},
               {1200, 900, 7000, 8000}, u"月々"_s);

    Window opened;
    QVERIFY(opened.WaitActive());
    opened.platform.QueueFileName(sheet);
    opened.Click(names::kOpenButton);

    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"old"_s, u"row"_s, u"1"_s}});
    w.PickCell(1, 1);
    w.ShiftClickCell(2, 3);  // a range in the grid, which the rebuild must not report on
    QWidget* onto = target == QString::fromLatin1(names::kMainForm)
                        ? static_cast<QWidget*>(w.form.get())
                        : w.form->findChild<QWidget*>(target);
    if (auto* grid = qobject_cast<QTableWidget*>(onto)) onto = grid->viewport();
    Qt::DropAction taken = Qt::IgnoreAction;
    // A file manager may offer a move; the file is only ever read.
    QVERIFY(
        Drop(onto, Files({QUrl::fromLocalFile(sheet)}), Qt::MoveAction | Qt::CopyAction, &taken));
    QCOMPARE(taken, Qt::CopyAction);
    const QString caption = u"【ざぶきのすけ】Ver.1.0  家計 2024.123"_s;
    QVERIFY(w.WaitUntil([&] { return w.form->windowTitle() == caption; }));
    QCOMPARE(Take(w), Take(opened));
    QCOMPARE(w.form->Sheet(), opened.form->Sheet());
    QCOMPARE(w.platform.fileDialogs, 0);
    QVERIFY(w.platform.messages.empty());
    QVERIFY(QFile::exists(sheet));
  }

  void aRefusedDropChangesNothing_data() {
    QTest::addColumn<int>("kind");  // 0 a foreign file, 1 two files, 2 a web address
    QTest::addColumn<QString>("message");
    QTest::newRow("not a sheet file") << 0 << u"これは【ざぶきのすけ】のファイルではありません。"_s;
    QTest::newRow("two files") << 1 << u"ファイルは一つずつ落として下さい。"_s;
    QTest::newRow("a web address")
        << 2 << u"このコンピューターの中にあるファイルだけを読込めます。"_s;
  }

  void aRefusedDropChangesNothing() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString sheet = dir.filePath(u"a.123"_s), foreign = dir.filePath(u"b.txt"_s);
    WriteSheet(sheet, {{u"x"_s, u"y"_s, 3}});
    WriteBytes(foreign, "hello\r\n");
    const QList<QList<QUrl>> drops = {{QUrl::fromLocalFile(foreign)},
                                      {QUrl::fromLocalFile(sheet), QUrl::fromLocalFile(sheet)},
                                      {QUrl(u"https://example.com/a.123"_s)}};

    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"keep"_s, u"me"_s, u"7"_s}});
    w.Field(names::kSheetMemoField)->setText(u"memo"_s);
    w.Field(names::kMemo1Field)->setText(u"typing"_s);
    const Snapshot before = Take(w);
    const zabuki::SheetState sheetBefore = w.form->Sheet();
    QVERIFY(Drop(w.form.get(), Files(drops[kind])));
    QTRY_COMPARE(w.platform.messages.size(), std::size_t{1});
    QCOMPARE(w.platform.messages[0].text, message);
    QCOMPARE(w.platform.messages[0].title, kCannotOpen);
    QCOMPARE(w.platform.messages[0].style, kWarningMessage);
    QCOMPARE(Take(w), before);
    QCOMPARE(w.form->Sheet(), sheetBefore);

    // The dialog's Open of the same foreign file says the same.
    if (kind == 0) {
      w.platform.QueueFileName(foreign);
      w.Click(names::kOpenButton);
      QCOMPARE(w.platform.messages.size(), std::size_t{2});
      QCOMPARE(w.platform.messages[1].text, message);
      QCOMPARE(w.platform.messages[1].title, kCannotOpen);
    }
  }

  // file://localhost/… and file://<this machine>/… are files of this machine; any other host
  // is not, and is refused as a web address is.
  void aFileAddressWithAHostIsLocalOnlyForThisMachine_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("local");
    QTest::newRow("no host") << QString() << true;
    QTest::newRow("localhost") << u"localhost"_s << true;
    QTest::newRow("LOCALHOST") << u"LOCALHOST"_s << true;
    QTest::newRow("this machine") << QSysInfo::machineHostName() << true;
    QTest::newRow("another machine") << u"elsewhere.example"_s << false;
  }

  void aFileAddressWithAHostIsLocalOnlyForThisMachine() {
    QFETCH(QString, host);
    QFETCH(bool, local);
    if (host.isEmpty() && qstrcmp(QTest::currentDataTag(), "no host") != 0)
      ZABUKI_QSKIP("this machine has no name");
    QTemporaryDir dir;
    const QString sheet = dir.filePath(u"家計.123"_s);
    WriteSheet(sheet, {{u"rent"_s, u"may"_s, 100}});
    QUrl address = QUrl::fromLocalFile(sheet);
    address.setHost(host);
    QCOMPARE(zabuki::LocalPathOf(address, QSysInfo::machineHostName()), local ? sheet : QString());

    Window w;
    QVERIFY(w.WaitActive());
    QVERIFY(Drop(w.form.get(), Files({address})));
    if (local) {
      QVERIFY(w.WaitUntil([&] { return w.Cell(1, 1) == u"rent"_s; }));
      QVERIFY(w.platform.messages.empty());
    } else {
      QTRY_COMPARE(w.platform.messages.size(), std::size_t{1});
      QCOMPARE(w.platform.messages[0].text,
               u"このコンピューターの中にあるファイルだけを読込めます。"_s);
      QCOMPARE(w.DataRows(), 0);
    }
  }

#ifndef _WIN32
  // A name in Shift_JIS or Latin-1, as old archives bring them, is opened and saved under its
  // own bytes however it comes: the command line, a drop or the Open dialog. Only the screen
  // shows U+FFFD in place of the bytes that are no UTF-8.
  void aNameThatIsNoUtf8OpensAndSavesUnderItsBytes_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("way");  // 0 the command line, 1 a drop, 2 the Open dialog
    const struct {
      const char* tag;
      QByteArray name;
      QString shown;
    } names[] = {
        // 0x89 is no UTF-8; 0xC6 0x8C happens to be (U+018C).
        {"Shift_JIS", "\x89\xc6\x8c\x76.123", u"\uFFFD\u018Cv.123"_s},
        {"Latin-1", "caf\xe9 \xe0.123", u"caf\uFFFD \uFFFD.123"_s},
    };
    const char* ways[] = {"command line", "drop", "Open dialog"};
    for (const auto& n : names)
      for (int way = 0; way < 3; ++way)
        QTest::addRow("%s, %s", n.tag, ways[way]) << n.name << n.shown << way;
  }

  void aNameThatIsNoUtf8OpensAndSavesUnderItsBytes() {
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QFETCH(int, way);
    QTemporaryDir dir;
    const QByteArray bytes = QFile::encodeName(dir.path()) + '/' + name;
    const std::filesystem::path file(bytes.toStdString());
    zabuki::RowTable rows;
    rows.ReplaceRows({zabuki::RowRecord{u"rent", u"may", 100, {}}});
    QVERIFY(zabuki::WriteSheetFile(file, {1500, 1500, 6360, 6060}, u"", rows).ok);
    // Under its own bytes, or each way of opening it would only wait in vain.
    const zabuki::ReadResult written = zabuki::ReadSheetFile(file);
    QVERIFY2(written.Ok(), qPrintable(zabuki::Q(written.reason)));
    const QString path = zabuki::FromNativeBytes(bytes.toStdString());
    QCOMPARE(zabuki::ToPath(path), file);
    QCOMPARE(zabuki::Shown(path), dir.path() + u'/' + shown);

    std::unique_ptr<Window> w;
    if (way == 0) {
      QByteArray program("zabuki"), argument(bytes);
      char* argv[] = {program.data(), argument.data(), nullptr};
      QCOMPARE(zabuki::app::CommandLineText(2, argv), path);
      w = std::make_unique<Window>(zabuki::app::CommandLineText(2, argv));
      QVERIFY(w->loaded);
    } else {
      w = std::make_unique<Window>();
    }
    QVERIFY(w->WaitActive());
    if (way == 1) {
      // As a file manager sends it: the bytes percent-encoded.
      QVERIFY(Drop(w->form.get(),
                   Files({QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"))})));
    } else if (way == 2) {
      w->platform.QueueFileName(path);
      w->Click(names::kOpenButton);
    }
    QVERIFY(w->WaitUntil([&] { return w->Cell(1, 1) == u"rent"_s; }));
    QVERIFY(w->platform.messages.empty());
    QCOMPARE(w->form->windowTitle(),
             u"【ざぶきのすけ】Ver.1.0  "_s + (way == 0 ? dir.path() + u'/' + shown : shown));

    // Saved as proposed, as the system's dialog hands the name back (as it is shown): the same
    // file, and no other comes to be.
    w->TypeRows({{u"food"_s, QString(), u"50"_s}});
    w->platform.QueueFileName(dir.path() + u'/' + shown);
    w->Click(names::kSaveButton);
    QVERIFY(w->platform.messages.empty());
    const zabuki::ReadResult read = zabuki::ReadSheetFile(file);
    QVERIFY(read.Ok());
    QCOMPARE(read.content.rows.size(), std::size_t{2});
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString()))
      entries.push_back(entry.path().filename().native());
    QCOMPARE(entries, std::vector<std::string>{name.toStdString()});
  }

  void fileNameBytesComeBackWhole_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("/a b/c.123") << u"/a b/c.123"_s;
    QTest::newRow("UTF-8") << QByteArray("\xe5\xae\xb6.123") << u"家.123"_s;
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80") << u"😀"_s;
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << u"\uFFFD\uFFFD"_s;
    QTest::newRow("a surrogate in UTF-8") << QByteArray("\xed\xb2\x80") << u"\uFFFD\uFFFD\uFFFD"_s;
    QTest::newRow("cut short") << QByteArray("a\xe3\x81") << u"a\uFFFD\uFFFD"_s;
    QTest::newRow("past U+10FFFF")
        << QByteArray("\xf4\x90\x80\x80") << u"\uFFFD\uFFFD\uFFFD\uFFFD"_s;
    QByteArray high;
    for (int b = 0x80; b <= 0xFF; ++b) high += static_cast<char>(b);
    QTest::newRow("every high byte") << high << QString(0x80, QChar(u'\uFFFD'));
  }

  void fileNameBytesComeBackWhole() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString text = zabuki::FromNativeBytes(bytes.toStdString());
    QCOMPARE(zabuki::ToPath(text).native(), bytes.toStdString());
    QCOMPARE(zabuki::Shown(text), shown);
    // And through a file address, as a drop brings it.
    const QByteArray absolute = bytes.startsWith('/') ? bytes : '/' + bytes;
    const QUrl address = QUrl::fromEncoded("file://" + absolute.toPercentEncoding("/"));
    QCOMPARE(zabuki::ToPath(zabuki::LocalPathOf(address, {})).native(), absolute.toStdString());
  }
#endif

  void onlyFileDragsAreTakenAndNoneWhileInputIsHeld() {
    QTemporaryDir dir;
    const QString sheet = dir.filePath(u"a.123"_s);
    WriteSheet(sheet, {{u"x"_s, u"y"_s, 3}});
    Window w;
    QVERIFY(w.WaitActive());
    const Snapshot before = Take(w);
    {
      const InputHold hold;  // as during a sort
      QVERIFY(!Drop(w.form.get(), Files({QUrl::fromLocalFile(sheet)})));
      QVERIFY(!Drop(w.Field(names::kMemo1Field), Files({QUrl::fromLocalFile(sheet)})));
    }
    RunQueued();
    QCOMPARE(Take(w), before);
    QVERIFY(w.platform.messages.empty());

    // Plain text dragged into a field goes in as before.
    auto text = std::make_unique<QMimeData>();
    text->setText(u"dragged"_s);
    QVERIFY(Drop(w.Field(names::kMemo1Field), std::move(text)));
    QCOMPARE(w.Field(names::kMemo1Field)->text(), u"dragged"_s);
    QCOMPARE(w.DataRows(), 0);
  }

  void fileDialogsStartInTheFolderOfTheLastSheet() {
    QTemporaryDir a, b, c;
    const QString started = a.filePath(u"start.123"_s);
    WriteSheet(started, {{u"x"_s, u""_s, 1}});
    const QString opened = c.filePath(u"opened.123"_s);
    WriteSheet(opened, {{u"y"_s, u""_s, 2}});
    const QString foreign = b.filePath(u"foreign.123"_s);
    WriteBytes(foreign, "hello\r\n");

    // A new sheet: the platform chooses.
    {
      Window fresh;
      QVERIFY(fresh.WaitActive());
      fresh.Click(names::kSaveButton);
      fresh.Click(names::kOpenButton);
      QCOMPARE(fresh.platform.saveFolders, QStringList{QString()});
      QCOMPARE(fresh.platform.openFolders, QStringList{QString()});
    }

    // A start-up load, with the path as given on the command line.
    QDir::setCurrent(a.path());
    Window w(u"start.123"_s);
    QVERIFY(w.loaded);
    QVERIFY(w.WaitActive());
    auto lastFolders = [&w] {
      return QStringList{w.platform.saveFolders.last(), w.platform.openFolders.last()};
    };
    auto both = [](const QString& folder) { return QStringList{folder, folder}; };
    w.Click(names::kSaveButton);  // cancelled
    w.Click(names::kOpenButton);  // cancelled
    QCOMPARE(lastFolders(), both(a.path()));

    // Saved elsewhere: the next dialogs start there.
    w.platform.QueueFileName(b.filePath(u"saved.123"_s));
    w.Click(names::kSaveButton);
    w.Click(names::kSaveButton);
    w.Click(names::kOpenButton);
    QCOMPARE(lastFolders(), both(b.path()));

    // A refused file does not count; an opened one does, and clear all keeps it.
    w.platform.QueueFileName(foreign);
    w.Click(names::kOpenButton);
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    w.platform.QueueFileName(opened);
    w.Click(names::kOpenButton);
    QDialog* dialog = w.OpenDialog(names::kClearAllButton, names::kClearAllDialog);
    QVERIFY(dialog);
    QVERIFY(Window::Answer(dialog, names::kYesButton));
    w.Click(names::kSaveButton);
    w.Click(names::kOpenButton);
    QCOMPARE(lastFolders(), both(c.path()));

    // A dropped file is an opened one too.
    QVERIFY(Drop(w.form.get(), Files({QUrl::fromLocalFile(started)})));
    QVERIFY(w.WaitUntil([&] { return w.form->Sheet().documentTitle == u"start.123"; }));
    w.Click(names::kSaveButton);
    w.Click(names::kOpenButton);
    QCOMPARE(lastFolders(), both(a.path()));
    // The proposed name is still the bare document title.
    QCOMPARE(w.platform.proposedNames.last(), u"start.123"_s);
  }

  // A start-up path relative to the working folder: the dialogs start in the sheet's folder, so
  // the name they propose must name the sheet from there.
  void proposedNamesLandWhereTheDialogShows_data() {
    QTest::addColumn<QString>("from");  // the working folder, under the test's folder
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("sheet");  // the file loaded, under the test's folder
    QTest::addColumn<QString>("saveName");
    QTest::addColumn<QString>("pdfName");
    QTest::newRow("into a subfolder") << u"work"_s << u"sub/five.123"_s << u"work/sub/five.123"_s
                                      << u"five.123"_s << u"five.pdf"_s;
    QTest::newRow("up to the parent") << u"work/sub"_s << u"../five.123"_s << u"work/five.123"_s
                                      << u"five.123"_s << u"five.pdf"_s;
    QTest::newRow("two levels down") << u"."_s << u"work/sub/five.123"_s << u"work/sub/five.123"_s
                                     << u"five.123"_s << u"five.pdf"_s;
    // Where the command-line text still names the file from its folder, it is proposed whole.
    QTest::newRow("a bare name") << u"work"_s << u"five.123"_s << u"work/five.123"_s
                                 << u"five.123"_s << u"five.pdf"_s;
    QTest::newRow("back to the same folder")
        << u"work"_s << u"./sub/../five.123"_s << u"work/five.123"_s << u"./sub/../five.123"_s
        << u"./sub/../five.pdf"_s;
    QTest::newRow("an absolute path")
        << u"work/sub"_s << u"<abs>/work/sub/five.123"_s << u"work/sub/five.123"_s
        << u"<abs>/work/sub/five.123"_s << u"<abs>/work/sub/five.pdf"_s;
  }

  void proposedNamesLandWhereTheDialogShows() {
    QFETCH(QString, from);
    QFETCH(QString, commandLine);
    QFETCH(QString, sheet);
    QFETCH(QString, saveName);
    QFETCH(QString, pdfName);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(u"work/sub"_s));
    WriteSheet(dir.filePath(u"work/five.123"_s), {{u"in work"_s, u""_s, 1}});
    WriteSheet(dir.filePath(u"work/sub/five.123"_s), {{u"in sub"_s, u""_s, 2}});
    const QString working = QDir::current().path();
    QVERIFY(QDir::setCurrent(dir.filePath(from)));
    auto absolute = [&dir](QString text) { return text.replace(u"<abs>"_s, dir.path()); };
    Window w(absolute(commandLine));
    QVERIFY(QDir::setCurrent(working));
    QVERIFY(w.loaded);
    QVERIFY(w.WaitActive());
    QCOMPARE(w.form->windowTitle(), u"【ざぶきのすけ】Ver.1.0  "_s + absolute(commandLine));
    const QFileInfo loaded(dir.filePath(sheet));

    w.Click(names::kSaveButton);  // cancelled
    QCOMPARE(w.platform.proposedNames.last(), absolute(saveName));
    const QDir shown(w.platform.saveFolders.last());
    QCOMPARE(shown.path(), loaded.absolutePath());
    QCOMPARE(QDir::cleanPath(shown.absoluteFilePath(w.platform.proposedNames.last())),
             loaded.absoluteFilePath());

    QDialog* print =
        w.OpenDialog(names::kPrintButton, names::kPrintDialog);  // no printer: a PDF file instead
    QVERIFY(print);
    QTest::mouseClick(print->findChild<QPushButton*>(QString::fromLatin1(names::kYesButton)),
                      Qt::LeftButton);
    QVERIFY(Window::Answer(print, names::kNoButton));  // the file dialog was cancelled
    QCOMPARE(w.platform.savedKinds.last(), zabuki::ui::FileKind::Pdf);
    QCOMPARE(w.platform.proposedNames.last(), absolute(pdfName));
    QCOMPARE(
        QDir::cleanPath(
            QDir(w.platform.saveFolders.last()).absoluteFilePath(w.platform.proposedNames.last())),
        loaded.absolutePath() + u"/five.pdf"_s);
  }
};

QTEST_MAIN(DropFoldersTest)
#include "tst_dropfolders.moc"
