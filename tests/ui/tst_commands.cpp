// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Start-up, clear all, quit, Save and Open, help and the system calculator.

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "app/ApplicationSetup.h"
#include "core/SheetState.h"
#include "tests/support/RefusedFiles.h"
#include "tests/support/SheetBytes.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"
#include "ui/place/Twips.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::SortDirection;
using zabuki::WindowGeometry;
using zabuki::ui::kStopMessage;
using zabuki::ui::kWarningMessage;
using zabuki::ui::Twips;
using zabuki::ui::testing::Bytes;
using zabuki::ui::testing::kAppTitle;
using zabuki::ui::testing::SampleRow;
using zabuki::ui::testing::Snapshot;
using zabuki::ui::testing::Take;
using zabuki::ui::testing::Window;
using zabuki::ui::testing::WriteBytes;
using zabuki::ui::testing::WriteSheet;

namespace {

const QString kNewCaption = u"【ざぶきのすけ】Ver.1.0  新規データ"_s;
// Shared by Open and start-up: both refuse a foreign file with the same words, though under
// different titles.
const QString kNotASheet = u"これは【ざぶきのすけ】のファイルではありません。"_s;

}  // namespace

class CommandsTest : public QObject {
  Q_OBJECT

private:
  // Set once in initTestCase; the geometry tests turn stored twips into expected pixels with it.
  Twips twips_;

  // A failed check here returns from this helper only, so the calling test runs on, though it is
  // marked as failed. One pixel of difference is allowed because QRect::center() rounds to whole
  // pixels.
  void CheckDialogOpening(const Window& w, QDialog* dialog) {
    QCOMPARE(dialog->windowTitle(), kAppTitle);
    QVERIFY(dialog->isModal());
    const QPoint offset = dialog->frameGeometry().center() - w.form->frameGeometry().center();
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1, "centred over the window");
  }

private slots:
  void initTestCase() {
    zabuki::app::PrepareApplication();
    // The screen is known only once the application object exists, so this can't be a plain
    // initial value of the field.
    twips_ = Twips::ForScreen(QGuiApplication::primaryScreen());
  }

  void clearAllEmptiesEverythingButTheLook() {
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}, {u"c"_s, u"d"_s, u"7"_s}});
    w.Field(names::kSheetMemoField)->setText(u"memo"_s);
    w.Field(names::kCalculatorDisplay)->setText(u"1+2"_s);
    // Hides the memo 2 column, which gives the test a changed look that clearing must leave alone.
    w.Click(names::kMemo2Box);
    // The place is part of the look too; it is compared after the dialog has been answered.
    const QRect place = w.form->geometry();

    QDialog* dialog = w.OpenDialog(names::kClearAllButton, names::kClearAllDialog);
    QVERIFY(dialog);
    CheckDialogOpening(w, dialog);
    QCOMPARE(w.platform.beeps, 1);
    QCOMPARE(dialog->findChild<QLabel*>(QString::fromLatin1(names::kQuestionLabel))->text(),
             u"現在のデータをすべて破棄して、初期状態にします。よろしいですか？"_s);
    QVERIFY(Window::Answer(dialog, names::kYesButton));

    QCOMPARE(w.DataRows(), 0);
    // The row number goes as well, so all four cells of row 1 are empty.
    QCOMPARE(w.Row(1), QStringList(4, QString()));
    QCOMPARE(w.form->windowTitle(), kNewCaption);
    QVERIFY(w.LabelText(names::kTotalLabel).isEmpty());  // empty, not "0"
    QVERIFY(w.LabelText(names::kAverageLabel).isEmpty());
    QCOMPARE(w.LabelText(names::kStatusLabel), u"すべて選択中"_s);
    for (const char* field : {names::kMemo1Field, names::kMemo2Field, names::kNumberField,
                              names::kSheetMemoField, names::kCalculatorDisplay}) {
      QVERIFY(w.Field(field)->text().isEmpty());
    }
    QVERIFY(!w.Field(names::kMemo2Field)->isVisible());  // the memo columns keep their visibility
    QCOMPARE(w.form->geometry(), place);
    // The labels could be empty while old rows live on behind them, so the sheet itself is checked
    // too, including that its busy flag is off.
    const auto& sheet = w.form->Sheet();
    QCOMPARE(sheet.rows.Count(), 0);
    QVERIFY(sheet.sheetMemo.empty());
    QVERIFY(!sheet.busy);
    // Down is the state of a new sheet; one read from a file at start-up has Unset instead.
    for (SortDirection d : sheet.sortDirections) QCOMPARE(d, SortDirection::Down);

    // The next entry starts row 1 again, and Save proposes no name.
    w.TypeAndEnter(names::kNumberField, u"9"_s);
    // The empty memo cells show that the typed a to d did not linger in the entry fields.
    QCOMPARE(w.Row(1), (QStringList{u"1"_s, QString(), QString(), u"9"_s}));
    w.Click(names::kSaveButton);
    // No name was queued, so this Save ends as cancelled, but the proposal has been recorded by
    // then. One empty string means one dialog with an empty proposal.
    QCOMPARE(w.platform.proposedNames, QStringList{QString()});
  }

  void clearAllCanBeCalledOff_data() {
    QTest::addColumn<bool>("byFrame");
    QTest::newRow("やっぱりダメ") << false;
    QTest::newRow("close box") << true;
  }

  // The No button and the dialog's close box must both leave the sheet exactly as it was.
  void clearAllCanBeCalledOff() {
    QFETCH(bool, byFrame);
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}});
    w.Field(names::kSheetMemoField)->setText(u"memo"_s);
    const Snapshot before = Take(w);
    QDialog* dialog = w.OpenDialog(names::kClearAllButton, names::kClearAllDialog);
    QVERIFY(dialog);
    if (byFrame) {
      // The guarded pointer turns null when the dialog is destroyed. That may happen later from
      // the event loop, so the check waits; the plain pointer must not be used after it.
      QPointer<QDialog> guard(dialog);
      dialog->close();
      QTRY_VERIFY(guard.isNull());
    } else {
      QVERIFY(Window::Answer(dialog, names::kNoButton));
    }
    QVERIFY(Take(w) == before);
    // A fresh dialog at every opening.
    QDialog* again = w.OpenDialog(names::kClearAllButton, names::kClearAllDialog);
    QVERIFY(again);
    QVERIFY(Window::Answer(again, names::kNoButton));
  }

  // The exit code is an optional: unset means the program goes on, 0 means it was asked to end.
  // After No it must still be unset, and the same window must be able to ask again.
  void quitEndsOnlyOnYes() {
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"never"_s, u"saved"_s, u"1"_s}});
    QDialog* dialog = w.OpenDialog(names::kQuitButton, names::kQuitDialog);
    QVERIFY(dialog);
    CheckDialogOpening(w, dialog);
    QCOMPARE(w.platform.beeps, 1);
    QCOMPARE(dialog->findChild<QLabel*>(QString::fromLatin1(names::kQuestionLabel))->text(),
             u"【ざぶきのすけ】を終了してよろしいですか？"_s);
    QVERIFY(Window::Answer(dialog, names::kNoButton));
    QVERIFY(!w.platform.exitCode);

    dialog = w.OpenDialog(names::kQuitButton, names::kQuitDialog);
    QVERIFY(dialog);
    QVERIFY(Window::Answer(dialog, names::kYesButton));
    QCOMPARE(w.platform.exitCode, std::optional<int>(0));
    QCOMPARE(w.platform.fileDialogs, 0);  // nothing was asked or saved
    QVERIFY(w.platform.messages.empty());
  }

  // The frame's close button is a second way out that skips the question: the exit code is set at
  // once and no dialog exists.
  void closingTheWindowEndsWithoutTheQuitDialog() {
    Window w;
    QVERIFY(w.WaitActive());
    w.form->close();
    QCOMPARE(w.platform.exitCode, std::optional<int>(0));
    QVERIFY(!w.form->findChild<QDialog*>());
  }

  // A full round trip: save, change everything the file holds, open, and compare. The changes in
  // between matter, because without them an Open that did nothing would pass.
  void saveThenOpenGivesTheSheetBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"round trip.123"_s);
    Window w;
    QVERIFY(w.WaitActive());
    // Chosen for the edges: blanks around a memo must survive, an empty memo must stay empty, and
    // 1.5 and -2 give the total -0.5 and the average -0.25.
    w.TypeRows({{u"a"_s, u"b"_s, u"1.5"_s}, {u" x "_s, QString(), u"-2"_s}});
    w.Field(names::kSheetMemoField)->setText(u"the sheet memo"_s);
    w.form->move(30, 45);
    w.form->resize(w.form->width() + 60, w.form->height() + 30);
    // The window system may apply a resize later, so the frame is recorded only after the new
    // width has arrived. The start width is 6060 twips in pixels, and 60 pixels were added.
    QTRY_COMPARE(w.form->width(), twips_.ToPxX(6060) + 60);
    const QRect saved = w.form->frameGeometry();
    const Snapshot before = Take(w);

    w.platform.QueueFileName(path);
    w.Click(names::kSaveButton);
    QVERIFY(QFile::exists(path));
    QCOMPARE(w.form->windowTitle(), kAppTitle + u"  round trip.123"_s);
    // The title kept in the sheet is the bare file name without its folder, as in the caption.
    QCOMPARE(w.form->Sheet().documentTitle, std::u16string(u"round trip.123"));
    QVERIFY(w.platform.messages.empty());

    // Change everything, then open the file again.
    w.TypeRows({{u"later"_s, QString(), u"100"_s}});
    w.Field(names::kSheetMemoField)->setText(u"changed"_s);
    w.form->move(80, 20);
    w.form->resize(w.form->minimumSize());
    QTRY_COMPARE(w.form->size(), w.form->minimumSize());
    w.Field(names::kCalculatorDisplay)->setText(u"7*6"_s);

    w.platform.QueueFileName(path);
    w.Click(names::kOpenButton);
    QTRY_COMPARE(w.form->frameGeometry(), saved);
    // The snapshots are compared part by part and not as a whole, because the caption has changed
    // from the new-sheet text to the file name since the first one.
    Snapshot after = Take(w);
    QCOMPARE(after.rows, before.rows);
    QCOMPARE(w.Field(names::kSheetMemoField)->text(), u"the sheet memo"_s);
    QCOMPARE(after.caption, kAppTitle + u"  round trip.123"_s);
    QCOMPARE(w.LabelText(names::kTotalLabel), u"-0.5"_s);
    QCOMPARE(w.LabelText(names::kAverageLabel), u"-0.25"_s);
    QCOMPARE(w.Field(names::kCalculatorDisplay)->text(),
             u"7*6"_s);  // Open leaves the calculator alone
    // Read from the sheet and not from the grid, so the blanks are shown to be in the data itself.
    // Slots count from 1.
    QCOMPARE(w.form->Sheet().rows.Slot(2).memo1, std::u16string(u" x "));

    // The next Save proposes the opened file's bare name.
    w.Click(names::kSaveButton);
    // The first proposal came from the unnamed new sheet and is empty; the second is the name
    // without its folder.
    QCOMPARE(w.platform.proposedNames, (QStringList{QString(), u"round trip.123"_s}));
  }

  // The yen key gives U+00A5, which the file keeps as byte 0x5C; it comes back as typed. A "\\"
  // comes back as the ¥ that byte is on a Japanese system.
  void aTypedYenSignComesBackAfterSaveAndOpen() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"yen.123"_s);
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"¥500"_s, u"C:\\x"_s, u"500"_s}});
    w.Field(names::kSheetMemoField)->setText(u"¥ memo"_s);
    w.platform.QueueFileName(path);
    w.Click(names::kSaveButton);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The typed yen sign and the typed backslash end up as the same byte, so the file can't tell
    // them apart. That is why C:\\x comes back as C:¥x below, while ¥500 comes back unchanged.
    QVERIFY(bytes.contains("\r\n\\500\r\nC:\\x\r\n"));
    QVERIFY(bytes.contains("\r\n\\ memo\r\n"));

    w.platform.QueueFileName(path);
    w.Click(names::kOpenButton);
    QTRY_COMPARE(w.Cell(1, 1), u"¥500"_s);
    QCOMPARE(w.Cell(1, 2), u"C:¥x"_s);
    QCOMPARE(w.Field(names::kSheetMemoField)->text(), u"¥ memo"_s);
    QCOMPARE(w.form->Sheet().rows.Slot(1).memo1, std::u16string(u"¥500"));
    QVERIFY(w.platform.messages.empty());
  }

  void cancelledDialogsChangeNothing() {
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"a"_s, u"b"_s, u"1"_s}});
    const Snapshot before = Take(w);
    // With no names queued both dialogs end as cancelled. The count of 2 proves that they did
    // appear, so the unchanged snapshot is not just the result of dead buttons.
    w.Click(names::kSaveButton);
    w.Click(names::kOpenButton);
    QCOMPARE(w.platform.fileDialogs, 2);
    QVERIFY(Take(w) == before);
    QVERIFY(w.platform.messages.empty());
  }

  // The refused files of the file layer's table, opened through the dialog.
  void refusedFilesLeaveTheSheetAsItWas_data() {
    // Only the index goes through the test table; the test builds the list of refused files again
    // and picks its case by that index.
    QTest::addColumn<int>("index");
    const auto files = zabuki::test::RefusedFiles();
    for (int i = 0; i < int(files.size()); ++i) QTest::newRow(files[i].name.c_str()) << i;
  }

  void refusedFilesLeaveTheSheetAsItWas() {
    QFETCH(int, index);
    const zabuki::test::RefusedFile c = zabuki::test::RefusedFiles()[std::size_t(index)];
    // The folder has to live until the end of the test, as the window reads the file inside it.
    const zabuki::test::ScratchFolder dir;
    const QString path = QString::fromStdU16String(zabuki::test::PathOf(c, dir).u16string());
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"keep"_s, u"me"_s, u"3"_s}});
    w.Field(names::kSheetMemoField)->setText(u"memo"_s);
    const QRect place = w.form->frameGeometry();
    const Snapshot before = Take(w);

    w.platform.QueueFileName(path);
    w.Click(names::kOpenButton);
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    const auto& shown = w.platform.messages.front();
    QCOMPARE(shown.title, u"データを読込めません。"_s);
    if (c.status == zabuki::ReadStatus::NotASheetFile) {
      // Not ours at all: said plainly, as a warning, without the path.
      QCOMPARE(shown.text, kNotASheet);
      QCOMPARE(int(shown.style), int(kWarningMessage));
    } else {
      // The path on a line of its own, then the reason.
      QCOMPARE(int(shown.style), int(kStopMessage));
      QVERIFY2(shown.text.startsWith(QDir::toNativeSeparators(path) + u'\n'),
               qPrintable(shown.text));
      // A case may give the exact end of the reason, parts that must occur in it, or both; an
      // empty reason skips the first check.
      if (!c.reason.empty()) {
        QVERIFY2(shown.text.endsWith(QString::fromStdU16String(c.reason)), qPrintable(shown.text));
      }
      for (const auto& part : c.reasonHas) {
        QVERIFY2(shown.text.contains(QString::fromStdU16String(part)), qPrintable(shown.text));
      }
    }
    // A refusal must come before anything in the window is replaced: rows, caption and place are
    // as before, and the busy flag has not been left on.
    QVERIFY(Take(w) == before);
    QCOMPARE(w.form->frameGeometry(), place);
    QVERIFY(!w.form->Sheet().busy);
  }

  // The two cases fail for different causes: one path has no folder to write into, the other has a
  // writable folder but a memo that can't be encoded.
  void failedSavesSayWhyAndKeepTheTitle_data() {
    QTest::addColumn<QString>("memo");
    QTest::addColumn<bool>("intoMissingFolder");
    QTest::newRow("a folder that is not there") << u"fine"_s << true;
    QTest::newRow("a memo the code page lacks") << u"smile 😀"_s << false;
  }

  void failedSavesSayWhyAndKeepTheTitle() {
    QFETCH(QString, memo);
    QFETCH(bool, intoMissingFolder);
    QTemporaryDir dir;
    // filePath only builds the name and creates nothing, so the folders in the first path don't
    // exist.
    const QString path =
        intoMissingFolder ? dir.filePath(u"no/such/folder/a.123"_s) : dir.filePath(u"a.123"_s);
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"a"_s, u"b"_s, u"1"_s}});
    w.Field(names::kSheetMemoField)->setText(memo);
    const Snapshot before = Take(w);
    w.platform.QueueFileName(path);
    w.Click(names::kSaveButton);
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QCOMPARE(w.platform.messages[0].title, u"データを保存できません。"_s);
    QVERIFY(!w.platform.messages[0].text.isEmpty());
    // The encoding case is the telling one: its folder could take a file, yet not even a partial
    // one may be left under the chosen name.
    QVERIFY(!QFile::exists(path));
    QVERIFY(Take(w) == before);
  }

  void startUpWithASheetFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"家計 12月.123"_s);
    // The file order is top, left, height, width, while QRect takes left, top, width, height. So
    // the values turn up below as 600, 300, 6900, 7200.
    const WindowGeometry stored{300, 600, 7200, 6900};  // top, left, height, width in twips
    WriteSheet(path, {{u"食費"_s, u"スーパー"_s, 3280}, {u"交通費"_s, u"電車"_s, 420}}, stored,
               u"12月"_s);
    Window w(path);
    QVERIFY(w.loaded);
    QVERIFY(w.WaitActive());
    // At start-up the caption shows the whole path as it was given; a file chosen in the Open
    // dialog shows its bare name.
    QCOMPARE(w.form->windowTitle(), kAppTitle + u"  "_s + path);
    QCOMPARE(w.DataRows(), 2);
    QCOMPARE(w.Row(1), (QStringList{u"1"_s, u"食費"_s, u"スーパー"_s, u"3280"_s}));
    QCOMPARE(w.Field(names::kSheetMemoField)->text(), u"12月"_s);
    // 3280 + 420 = 3700, and half of that is the average 1850.
    QCOMPARE(w.LabelText(names::kTotalLabel), u"3700"_s);
    QCOMPARE(w.LabelText(names::kAverageLabel), u"1850"_s);
    QCOMPARE(w.LabelText(names::kStatusLabel), u"すべて選択中"_s);
    QTRY_COMPARE(w.form->frameGeometry(), QRect(twips_.ToPxX(600), twips_.ToPxY(300),
                                                twips_.ToPxX(6900), twips_.ToPxY(7200)));
    // A sheet read at start-up has no sort direction yet, unlike a new sheet, which starts with
    // Down.
    for (SortDirection d : w.form->Sheet().sortDirections) QCOMPARE(d, SortDirection::Unset);
    QVERIFY(w.platform.messages.empty());
    // Save proposes the whole command-line text.
    w.Click(names::kSaveButton);
    QCOMPARE(w.platform.proposedNames, QStringList{path});
  }

  // A foreign file stops the start: loading reports failure, one warning is shown and the window
  // stays hidden. A missing file, tested next, lets the program go on.
  void startUpWithAForeignFileEndsBeforeTheWindowShows() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"notes.txt"_s);
    WriteBytes(path, "zabuki? no.\r\n");
    Window w(path);
    QVERIFY(!w.loaded);
    QVERIFY(!w.form->isVisible());
    // Visibility alone could miss a window shown for a moment on the screen, so the native window
    // is checked too. It may not exist at all, hence the null test first.
    QVERIFY(!w.form->windowHandle() || !w.form->windowHandle()->isExposed());
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QCOMPARE(w.platform.messages[0].title, u"【ざぶきのすけ】を起動できません。"_s);
    QCOMPARE(w.platform.messages[0].text, kNotASheet);
    QCOMPARE(w.platform.messages[0].style, kWarningMessage);
  }

  // Here loading still counts as successful: the user gets one message naming the path, then an
  // empty sheet with the caption, title and sort directions of a new one.
  void startUpWithAMissingFileStartsANewSheet() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"gone.123"_s);
    Window w(path);
    QVERIFY(w.loaded);
    QVERIFY(w.WaitActive());
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QCOMPARE(w.platform.messages[0].title, u"データを読込めません。"_s);
    QVERIFY(w.platform.messages[0].text.startsWith(QDir::toNativeSeparators(path)));
    QCOMPARE(w.form->windowTitle(), kNewCaption);
    QCOMPARE(w.DataRows(), 0);
    QCOMPARE(w.LabelText(names::kStatusLabel), u"すべて選択中"_s);
    QVERIFY(w.form->Sheet().documentTitle.empty());
    for (SortDirection d : w.form->Sheet().sortDirections) QCOMPARE(d, SortDirection::Down);
  }

  // Each measure is judged by itself. With top abc and left 600 the window takes the stored left
  // edge but its usual top, and the unusable height and width keep the usual size. Note that size
  // is width by height, while the columns follow the file with height first.
  void storedGeometryThatCannotBeUsed_data() {
    QTest::addColumn<QByteArray>("top");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("height");
    QTest::addColumn<QByteArray>("width");
    QTest::addColumn<bool>("movedInside");  // else at the stored place
    QTest::addColumn<QSize>("size");        // in twips; 0 keeps that measure
    QTest::newRow("not numbers keep their measures")
        << QByteArray("abc") << QByteArray(" 600 ") << QByteArray("") << QByteArray("1,2,3")
        << false << QSize(0, 0);
    QTest::newRow("below the minimum is raised")
        << QByteArray(" 300 ") << QByteArray(" 600 ") << QByteArray(" 100 ") << QByteArray(" 100 ")
        << false << QSize(100, 100);
    QTest::newRow("right of every screen is moved inside")
        << QByteArray(" 300 ") << QByteArray(" 9000000 ") << QByteArray(" 6360 ")
        << QByteArray(" 7000 ") << true << QSize(7000, 6360);
  }

  void storedGeometryThatCannotBeUsed() {
    QFETCH(QByteArray, top);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, height);
    QFETCH(QByteArray, width);
    QFETCH(bool, movedInside);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"odd.123"_s);
    // Signature line in code page 932, four geometry lines, memo, five reserved lines, no rows.
    QByteArray bytes = Bytes(zabuki::test::kFirstLineBytes);
    for (const QByteArray& line : {top, left, height, width}) bytes += line + "\r\n";
    bytes += "\r\n";
    for (int i = 0; i < 5; ++i) bytes += "RESERVED\r\n";
    WriteBytes(path, bytes);

    // A window without a file supplies the usual place and size, which replace the measures that
    // can't be read.
    Window centred;
    QVERIFY(centred.WaitActive());
    const QRect design = centred.form->frameGeometry();
    Window w(path);
    QVERIFY(w.loaded);
    QVERIFY(w.WaitActive());
    QVERIFY(w.platform.messages.empty());
    // Stored outer sizes below the minimum client area plus the frame are raised to it.
    const QSize minimum = centred.form->minimumSize() + (design.size() - centred.form->size());
    // A zero means the usual measure. 100 twips is far below the minimum, so expandedTo lifts that
    // case to the minimum outer size.
    const QSize expected = QSize(size.width() ? twips_.ToPxX(size.width()) : design.width(),
                                 size.height() ? twips_.ToPxY(size.height()) : design.height())
                               .expandedTo(minimum);
    QTRY_COMPARE(w.form->frameGeometry().size(), expected);
    const QRect outer = w.form->frameGeometry();
    if (movedInside) {
      const QRect area = w.form->screen()->availableGeometry();
      // QRect::right() is the last pixel inside, so 1 is added before the width is taken off: with
      // a right of 1919 and a window 400 wide, the left edge is 1520. The stored top was usable
      // and stays.
      QCOMPARE(outer.topLeft(), QPoint(area.right() + 1 - outer.width(), twips_.ToPxY(300)));
    } else if (top == "abc") {
      QCOMPARE(outer.topLeft(), QPoint(twips_.ToPxX(600), design.top()));
    } else {
      QCOMPARE(outer.topLeft(), QPoint(twips_.ToPxX(600), twips_.ToPxY(300)));
    }
  }

  // The file is created between two presses in the same window, so the lookup has to happen at
  // each press and not once at start-up. The second press must add no further message.
  void helpOpensTheDocumentBesideTheProgram() {
    QTemporaryDir dir;
    Window w({}, dir.path());
    QVERIFY(w.WaitActive());
    w.Click(names::kHelpButton);
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QCOMPARE(w.platform.messages[0].text, u"zabuki.wriファイルがありません。"_s);
    QCOMPARE(w.platform.messages[0].style, kStopMessage);
    QVERIFY(w.platform.openedDocuments.isEmpty());

    WriteBytes(dir.filePath(u"zabuki.wri"_s), "help");
    w.Click(names::kHelpButton);
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QCOMPARE(w.platform.openedDocuments,
             QList<QUrl>{QUrl::fromLocalFile(dir.filePath(u"zabuki.wri"_s))});
  }

  // zabuki.wri first wherever the desktop names a program for it; its web page beside it where
  // the desktop names none, so that no text browser shows the raw document.
  void helpFallsBackToItsWebPage_data() {
    QTest::addColumn<bool>("page");
    QTest::addColumn<bool>("program");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a program for the document")
        << true << true << u"zabuki.wri"_s << u"zabuki.wriを開けませんでした。"_s;
    QTest::newRow("no program, the page beside it")
        << true << false << u"zabuki.html"_s << u"ヘルプのページを開けませんでした。"_s;
    QTest::newRow("no program and no page")
        << false << false << u"zabuki.wri"_s << u"zabuki.wriを開けませんでした。"_s;
  }

  void helpFallsBackToItsWebPage() {
    QFETCH(bool, page);
    QFETCH(bool, program);
    QFETCH(QString, opened);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    WriteBytes(dir.filePath(u"zabuki.wri"_s), "help");
    if (page) WriteBytes(dir.filePath(u"zabuki.html"_s), "<!DOCTYPE html>");
    Window w({}, dir.path());
    QVERIFY(w.WaitActive());
    w.platform.programForDocument = program;
    w.Click(names::kHelpButton);
    QVERIFY(w.platform.messages.empty());
    QCOMPARE(w.platform.openedDocuments, QList<QUrl>{QUrl::fromLocalFile(dir.filePath(opened))});
    // The desktop is asked once, and about the document, not the page. Without a page there is no
    // choice to make, so that case is left open here.
    if (page) QCOMPARE(w.platform.askedDocuments, QStringList{dir.filePath(u"zabuki.wri"_s)});
    // Refused later by the desktop, the message names what was handed over.
    QVERIFY(w.platform.refuseLastDocument);
    // Calling the stored function by hand plays the part of a desktop that reports failure after
    // the help call has returned.
    w.platform.refuseLastDocument();
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    // Only the start and the end are compared: the refusal must open the text and the path of the
    // file really handed over must close it.
    QVERIFY2(w.platform.messages[0].text.startsWith(refusal),
             qPrintable(w.platform.messages[0].text));
    QVERIFY(w.platform.messages[0].text.endsWith(QDir::toNativeSeparators(dir.filePath(opened))));
  }

#ifdef ZABUKI_HELP_FROM_PROGRAM
  // An installed program keeps its help document in the data folder of its prefix; the one
  // beside the program (a build tree) comes first.
  void helpIsFoundBesideTheProgramThenInTheDataFolder_data() {
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("inData");
    QTest::newRow("beside only") << true << false;
    QTest::newRow("data folder only") << false << true;
    QTest::newRow("both") << true << true;
    QTest::newRow("neither") << false << false;
  }

  void helpIsFoundBesideTheProgramThenInTheDataFolder() {
    QFETCH(bool, beside);
    QFETCH(bool, inData);
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(u"bin"_s);
    // The data folder is given relative to the program's folder; cleanPath resolves the steps
    // upwards so that the result can be compared as text.
    const QString data = QDir::cleanPath(bin + u'/' + QStringLiteral(ZABUKI_HELP_FROM_PROGRAM));
    // Checked before any folder is made, so nothing is written outside the temporary prefix. The
    // added slash keeps a sibling folder with a longer name from passing as inside.
    QVERIFY(data.startsWith(prefix.path() + u'/'));
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(data));
    if (beside) WriteBytes(bin + u"/zabuki.wri"_s, "help");
    if (inData) WriteBytes(data + u"/zabuki.wri"_s, "help");

    Window w({}, bin);
    QVERIFY(w.WaitActive());
    w.Click(names::kHelpButton);
    if (!beside && !inData) {
      QCOMPARE(w.platform.messages.size(), std::size_t{1});
      QCOMPARE(w.platform.messages[0].text, u"zabuki.wriファイルがありません。"_s);
      QVERIFY(w.platform.openedDocuments.isEmpty());
      return;
    }
    QVERIFY(w.platform.messages.empty());
    // With both present, the copy beside the program is expected; the data folder counts only
    // where that copy is missing.
    QCOMPARE(w.platform.openedDocuments,
             QList<QUrl>{QUrl::fromLocalFile((beside ? bin : data) + u"/zabuki.wri"_s)});
  }
#endif

  // Refused by the shell at once or only later from the event loop, the help says so.
  void helpThatNothingOpensSaysSo() {
    QTemporaryDir dir;
    const QString help = dir.filePath(u"zabuki.wri"_s);
    WriteBytes(help, "help");
    const QString told =
        u"zabuki.wriを開けませんでした。この文書を開くプログラム（LibreOffice Writer "
        u"など）が必要です。\n"_s +
        QDir::toNativeSeparators(help);
    Window w({}, dir.path());
    QVERIFY(w.WaitActive());
    // The immediate refusal: the document is still recorded as handed over, and the message is
    // there as soon as the click returns.
    w.platform.documentsOpen = false;
    w.Click(names::kHelpButton);
    QCOMPARE(w.platform.openedDocuments.size(), 1);
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QCOMPARE(w.platform.messages[0].text, told);
    QCOMPARE(w.platform.messages[0].style, kStopMessage);

    // Now the desktop accepts at first, so the second press adds a document but no message. The
    // message count moves from 1 to 2 only once the late refusal is called.
    w.platform.documentsOpen = true;
    w.Click(names::kHelpButton);
    QCOMPARE(w.platform.openedDocuments.size(), 2);
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QVERIFY(w.platform.refuseLastDocument);
    w.platform.refuseLastDocument();
    QCOMPARE(w.platform.messages.size(), std::size_t{2});
    QCOMPARE(w.platform.messages[1].text, told);
    QCOMPARE(w.platform.messages[1].title, u"ヘルプ"_s);
  }

  // With no calculator to be found, a press gives one message and starts nothing.
  void systemCalculatorStartsOnePerPress() {
    Window w;
    QVERIFY(w.WaitActive());
    w.Click(names::kSystemCalculatorButton);
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QVERIFY(w.platform.startedPrograms.empty());

#ifndef _WIN32
    // xcalc is listed first on purpose of the check: kcalc being started shows that the program's
    // own order decides, not the order in which the programs are found.
    w.platform.SetProgramsOnPath({u"xcalc"_s, u"kcalc"_s});
    w.Click(names::kSystemCalculatorButton);
    w.Click(names::kSystemCalculatorButton);
    // Two presses give two separate starts, without arguments, and the message count stays at the
    // one from the failed press above.
    QCOMPARE(w.platform.startedPrograms.size(), std::size_t{2});
    QCOMPARE(w.platform.startedPrograms[0].first, u"/usr/bin/kcalc"_s);  // the first in order
    QVERIFY(w.platform.startedPrograms[0].second.isEmpty());
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
#endif
  }
};

QTEST_MAIN(CommandsTest)
#include "tst_commands.moc"
