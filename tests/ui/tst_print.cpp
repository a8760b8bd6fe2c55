// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// F_insatsu and the print command on the real window. The default printer is the test
// platform's: none at all, or a device of fixed measures that keeps what it is given. The PDF
// file of the no-printer path is written for real and read back with pdftotext.

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "app/ApplicationSetup.h"
#include "core/qt/QtText.h"
#include "print/PrintJob.h"
#include "print/PrinterDevice.h"
#include "print/qt/PrintService.h"
#include "print/qt/SheetPrinting.h"
#include "tests/print/RecordingPrinter.h"
#include "tests/support/QtSkip.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"
#include "ui/place/Twips.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::FileKind;
using zabuki::ui::KindOf;
using zabuki::ui::kStopMessage;
using zabuki::ui::kWarningMessage;
using zabuki::ui::MessageKind;
using zabuki::ui::MessageStyle;
using zabuki::ui::TestPlatform;
using zabuki::ui::Twips;
using zabuki::ui::testing::kAppTitle;
using zabuki::ui::testing::RunQueued;
using zabuki::ui::testing::SampleRow;
using zabuki::ui::testing::Snapshot;
using zabuki::ui::testing::Take;
using zabuki::ui::testing::Window;
using zabuki::ui::testing::WriteSheet;

namespace {

// Full texts, compared for equality in the tests. The '\r' inside a message separates its lines,
// so the tests join a reason and what follows it with the same character.
const QString kCannotPrint = u"印刷できません。"_s;
const QString kDone = u"印刷を終了しました。"_s;
// The first line is the reason given when a test leaves noPrinterReason alone. Tests that set
// their own reason, or whose printer fails, expect that reason followed by the same second line.
const QString kNoPrinterMessage =
    u"プリンターがインストールされていません。\r代わりに、同じ内容をPDFファイルに保存できます。"_s;

// The recording printer on paper of the given lines, so that a page takes lines - 5 rows. It
// notes the platform's busy pointer while the document ends, and can jam there.
class TestPrinter final : public zabuki::test::RecordingPrinter {
public:
  // The hook set here keeps a reference to the platform and the printer's own this. The platform
  // must therefore outlive the printer, and the printer must stay where it was built.
  explicit TestPrinter(const TestPlatform& platform, int paperLines = 60) {
    // The default of 60 paper lines gives 55 lines per page. The 9 lines used for the paper that
    // is too short give 4.
    SetLinesPerPage(paperLines - 5);
    onEndDoc = [this, &platform] { busyDepthAtEnd = platform.busyDepth; };
  }

  // Starts at -1, which no reading of a busy or idle pointer gives, so a document that never
  // reached its end cannot pass for one that ended with the pointer idle (0) or busy (1).
  int busyDepthAtEnd = -1;

  // An empty reason switches the failure off again, so a data-driven test can call this for each
  // of its rows, including the one where the paper stops the job and not a jam.
  void JamAtTheEnd(const QString& reason) {
    failAtEndDoc = !reason.isEmpty();
    failReason = reason.toStdU16String();
  }
  bool Ended() const { return Count(zabuki::test::PrinterOp::EndDoc) > 0; }
  // Gives one list per page, with the texts in the order they were recorded. The reference from
  // emplace_back is used only until the next page is added, as growing the outer list may move its
  // elements.
  QList<QStringList> PageTexts() const {
    QList<QStringList> pages;
    for (const auto& page : Pages()) {
      QStringList& texts = pages.emplace_back();
      for (const std::u16string& text : page) texts << zabuki::Q(text);
    }
    return pages;
  }
};

// Typed as texts, the way a user enters them. The numbers add up to 100 + 50.5 + 100 = 250.5, with
// an average of 250.5 / 3 = 83.5, which are the figures the printed title lines must show.
const QList<QStringList> kThreeRows = {{u"rent"_s, u"may"_s, u"100"_s},
                                       {u"food"_s, u"shop"_s, u"50.5"_s},
                                       {u"rent"_s, u"june"_s, u"100"_s}};

// A message of the style's own kind unless another is named.
bool SameMessage(const TestPlatform::Message& m, const QString& text, const QString& title,
                 int style, std::optional<MessageKind> kind = {}) {
  // The kind normally follows from the style. The closing message is the exception: it has the
  // warning style but the Information kind, so its callers have to name the kind.
  return m.text == text && m.title == title && int(m.style) == style &&
         m.kind == kind.value_or(KindOf(MessageStyle(style)));
}

// The text of a PDF file with every run of blanks made one blank.
QString PdfText(const QString& pdf) {
  QProcess process;
  // The arguments go to the program as a list, with no shell between, so a file name holding
  // blanks, ';' or '$(x)' arrives as one argument. The last "-" sends the text to standard output.
  process.start(QStringLiteral(ZABUKI_PDFTOTEXT),
                {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
  // A program that does not start, runs past 60 seconds or exits with an error yields an empty
  // text. The caller's search for a line then fails, so nothing passes by accident.
  if (!process.waitForFinished(60'000) || process.exitCode() != 0) return {};
  // The -layout option pads columns with blanks. Collapsing them lets a row be looked for as "rent
  // may 100", and it also turns the line breaks into blanks.
  return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

}  // namespace

// Most tests here follow one course: fill the sheet, take a Snapshot, open the dialog through the
// print button, answer it, then read what the platform and the printer recorded. A last comparison
// with the Snapshot shows that printing left the sheet and the entry alone. Each test builds its
// own Window, so the counters of beeps, messages and jobs start afresh.
class PrintTest : public QObject {
  Q_OBJECT

private:
  // Turns the design's twips into pixels of the screen the test runs on, so the expected geometry
  // is not tied to one resolution.
  Twips twips_;

private slots:
  // Qt Test runs this once, before the other slots. The screen can be asked for here because
  // QTEST_MAIN has already created the application.
  void initTestCase() {
    zabuki::app::PrepareApplication();
    twips_ = Twips::ForScreen(QGuiApplication::primaryScreen());
  }

  void dialogOpensFreshEachTime() {
    Window w;
    QVERIFY(w.WaitActive());
    w.form->move(40, 30);
    QDialog* dialog = w.OpenDialog(names::kPrintButton, names::kPrintDialog);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), kAppTitle + u"  印刷"_s);
    QVERIFY(dialog->isModal());
    // Centres are compared with a pixel of tolerance, because halving an odd and an even size
    // rounds differently.
    const QPoint offset = dialog->frameGeometry().center() - w.form->frameGeometry().center();
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1, "centred over the window");
    // A twip is 1/1440 inch, so at 96 dpi, with 15 twips to a pixel, 5010 by 1620 twips is 334 by
    // 108 pixels.
    QCOMPARE(dialog->size(), QSize(twips_.ToPxX(5010), twips_.ToPxY(1620)));
    // The number reads as 0xRRGGBB: a pure blue background, with the label's 0xFFFF00 below as
    // yellow text. QColor takes such a number as opaque, although its alpha byte is zero.
    QCOMPARE(dialog->palette().color(QPalette::Window), QColor(0x0000FF));
    const auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(names::kQuestionLabel));
    QCOMPARE(label->text(), u"プリンターの準備はよろしいですか？"_s);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0xFFFF00));
    QCOMPARE(label->pos(), QPoint(twips_.ToPxX(720), twips_.ToPxY(300)));
    const auto* yes = dialog->findChild<QPushButton*>(QString::fromLatin1(names::kYesButton));
    const auto* no = dialog->findChild<QPushButton*>(QString::fromLatin1(names::kNoButton));
    QCOMPARE(yes->text(), u"いいよ"_s);
    QCOMPARE(no->text(), u"やっぱりダメ"_s);
    QCOMPARE(yes->geometry(),
             QRect(twips_.ToPxX(600), twips_.ToPxY(960), twips_.ToPxX(1635), twips_.ToPxY(495)));
    QCOMPARE(no->geometry(),
             QRect(twips_.ToPxX(2700), twips_.ToPxY(960), twips_.ToPxX(1635), twips_.ToPxY(495)));
    // Everything of the dialog stands inside it.
    for (const QWidget* child :
         {static_cast<const QWidget*>(label), static_cast<const QWidget*>(yes),
          static_cast<const QWidget*>(no)}) {
      QVERIFY(dialog->rect().contains(child->geometry()));
    }
    QCOMPARE(w.platform.beeps, 1);
    QVERIFY(Window::Answer(dialog, names::kNoButton));

    // Opened again after the window has moved: a new dialog, centred over the new place.
    w.form->move(200, 120);
    // The pointer is simply overwritten: the first dialog has been answered and must not be
    // touched again. The beep counter goes from 1 to 2, one for each opening.
    dialog = w.OpenDialog(names::kPrintButton, names::kPrintDialog);
    QVERIFY(dialog);
    QCOMPARE(w.platform.beeps, 2);
    const QPoint again = dialog->frameGeometry().center() - w.form->frameGeometry().center();
    QVERIFY2(qAbs(again.x()) <= 1 && qAbs(again.y()) <= 1, "centred over the moved window");
    QVERIFY(Window::Answer(dialog, names::kNoButton));
  }

  void callingItOffPrintsNothing_data() {
    QTest::addColumn<int>("how");  // 0 やっぱりダメ, 1 the close box, 2 Esc, 3 Enter
    QTest::newRow("やっぱりダメ") << 0;
    QTest::newRow("close box") << 1;
    QTest::newRow("Esc") << 2;
    // Enter belongs among the refusals: pressing it in a dialog that has just opened must not
    // start a print.
    QTest::newRow("Enter") << 3;
  }

  void callingItOffPrintsNothing() {
    QFETCH(int, how);
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows(kThreeRows);
    TestPrinter printer(w.platform);
    // The platform is given the address of a local object, so the printer has to live as long as a
    // print can still be asked for.
    w.platform.defaultPrinter = &printer;
    const Snapshot before = Take(w);
    QDialog* dialog = w.OpenDialog(names::kPrintButton, names::kPrintDialog);
    QVERIFY(dialog);
    // A QPointer becomes null when the dialog is destroyed, not when it is merely hidden, so it
    // can be tested after the raw pointer has gone stale.
    QPointer<QDialog> guard(dialog);
    switch (how) {
      case 0:
        QVERIFY(Window::Answer(dialog, names::kNoButton));
        break;
      case 1:
        dialog->close();
        break;
      case 2:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
      case 3:
        QTest::keyClick(dialog, Qt::Key_Return);
        break;
    }
    // Waits with the event loop running until the dialog has been deleted, since deletion need not
    // happen within the click or key press itself.
    QTRY_VERIFY(guard.isNull());
    // Zero jobs means that the default printer was not even tried, which is more than finding no
    // pages on it.
    QCOMPARE(w.platform.printJobs, 0);
    QVERIFY(printer.PageTexts().isEmpty());
    QVERIFY(w.platform.messages.empty());
    QVERIFY(Take(w) == before);
  }

  void anEmptySheetIsRefusedAndTheDialogStaysOpen() {
    Window w;
    QVERIFY(w.WaitActive());
    TestPrinter printer(w.platform);
    w.platform.defaultPrinter = &printer;
    QDialog* dialog = w.OpenDialog(names::kPrintButton, names::kPrintDialog);
    QVERIFY(dialog);
    // The button is clicked directly because the dialog is expected to be still standing
    // afterwards.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(names::kYesButton)),
                      Qt::LeftButton);
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QVERIFY(SameMessage(w.platform.messages[0], u"印刷するデータがありません"_s, kAppTitle,
                        kWarningMessage));
    QCOMPARE(w.platform.busyCalls, 0);  // the pointer was never touched
    QCOMPARE(w.platform.printJobs, 0);  // nor the printer
    QVERIFY(!printer.Ended());
    // Lets queued work run before the dialog is looked at, so that a close which was only posted
    // would show up here.
    RunQueued();
    QVERIFY(dialog->isVisible());
    QVERIFY(Window::Answer(dialog, names::kNoButton));
  }

  void printsOnTheDefaultPrinter() {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"家計.123"_s);
    WriteSheet(
        path,
        {{u"家賃"_s, u"5月"_s, 100}, {u"食費"_s, u"ｽｰﾊﾟｰ"_s, 50.5}, {u"家賃"_s, u"6月"_s, 100}},
        {1500, 1500, 6360, 6060}, u"from the file"_s);
    Window w;
    QVERIFY(w.WaitActive());
    w.platform.QueueFileName(path);
    w.Click(names::kOpenButton);
    // The memo as Text4 shows it now, not as the file brought it.
    w.Field(names::kSheetMemoField)->setText(u"5月と6月"_s);
    // A selection and an entry half typed: the job leaves both alone.
    w.PickCell(1, 3);
    w.ShiftClickCell(2, 3);
    w.Type(names::kMemo1Field, u"draft"_s);
    const Snapshot before = Take(w);
    // The labels tell of the two selected rows: 100 + 50.5 = 150.5, with an average of 75.25. The
    // printout's title must give the whole sheet instead, 250.5 and 83.5, so the two sets of
    // figures cannot be confused.
    QCOMPARE(before.labels, (QStringList{u" 1～ 2行を選択中"_s, u"150.5"_s, u"75.25"_s}));

    TestPrinter printer(w.platform);
    w.platform.defaultPrinter = &printer;
    QDialog* dialog = w.OpenDialog(names::kPrintButton, names::kPrintDialog);
    QVERIFY(dialog);
    QVERIFY(Window::Answer(dialog, names::kYesButton));

    QCOMPARE(w.platform.printJobs, 1);
    const QList<QStringList> pages = printer.PageTexts();
    QCOMPARE(pages.size(), 1);
    // Indexing is allowed because the size check above leaves the test on failure. The value()
    // calls below return an empty text for a missing entry, so a page cut short fails its
    // comparison instead of stopping the program.
    const QStringList& page = pages[0];
    QCOMPARE(page.value(0), u"家計.123 (1ﾍﾟｰｼﾞ)  合計=250.5  平均=83.5"_s);
    QCOMPARE(page.value(1), u"5月と6月"_s);
    // After the title and the memo come three texts per row, so row k, counted from 0, starts at 2
    // + 3k: this one at 2, the next at 5. The 100 is expected with a blank in front, which makes
    // it as wide as 50.5.
    QCOMPARE(page.mid(2, 3), (QStringList{u"家賃"_s, u"5月"_s, u" 100"_s}));
    QCOMPARE(page.mid(5, 3), (QStringList{u"食費"_s, u"ｽｰﾊﾟｰ"_s, u"50.5"_s}));
    QCOMPARE(printer.busyDepthAtEnd, 1);                 // busy during the job,
    QCOMPARE(w.platform.busyAtMessages, QList<int>{0});  // not while telling it is done,
    QCOMPARE(w.platform.busyDepth, 0);                   // nor after
    QCOMPARE(w.platform.beeps, 2);                       // on opening, and when the job is done
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QVERIFY(SameMessage(w.platform.messages[0], kDone, kAppTitle, kWarningMessage,
                        MessageKind::Information));
    QVERIFY(Take(w) == before);
  }

  // What the print service says of the queue comes after the closing message's own line.
  void aPausedQueueIsToldInTheClosingMessage() {
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows(kThreeRows);
    const Snapshot before = Take(w);
    TestPrinter printer(w.platform);
    w.platform.defaultPrinter = &printer;
    // The note is made from the program's own text with the queue's name put in, then handed to
    // the platform as the print service's answer.
    const QString note = zabuki::Q(zabuki::kQueuePaused).arg(u"office"_s);
    w.platform.queueNote = note.toStdU16String();
    QDialog* dialog = w.OpenDialog(names::kPrintButton, names::kPrintDialog);
    QVERIFY(dialog);
    QVERIFY(Window::Answer(dialog, names::kYesButton));
    QVERIFY(printer.Ended());
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QVERIFY(SameMessage(w.platform.messages[0], kDone + u'\r' + note, kAppTitle, kWarningMessage,
                        MessageKind::Information));
    // The message above was compared with a note built from the same constant, so it would match
    // whatever that constant said. This looks at the wording itself and shows that the name took
    // its place in it.
    QVERIFY(note.contains(u"「office」は一時停止中"_s));
    QVERIFY(Take(w) == before);
  }

  void aFailingPrinterIsToldAndChangesNothing_data() {
    QTest::addColumn<int>("paperLines");
    QTest::addColumn<QString>("jam");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a printer that jams")
        << 60 << u"用紙が詰まりました。"_s << u"用紙が詰まりました。"_s;
    // No jam is set here: 9 paper lines leave 4 per page, and the job must stop for that reason
    // alone.
    QTest::newRow("a paper too short for a row")
        << 9 << QString() << zabuki::Q(zabuki::kPaperTooShort);
  }

  // What stopped the job is told, and the same printout is offered as a PDF file.
  void aFailingPrinterIsToldAndChangesNothing() {
    QFETCH(int, paperLines);
    QFETCH(QString, jam);
    QFETCH(QString, reason);
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows(kThreeRows);
    w.Field(names::kSheetMemoField)->setText(u"memo"_s);
    const Snapshot before = Take(w);
    TestPrinter printer(w.platform, paperLines);
    printer.JamAtTheEnd(jam);
    w.platform.defaultPrinter = &printer;
    QDialog* dialog = w.OpenDialog(names::kPrintButton, names::kPrintDialog);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(names::kYesButton)),
                      Qt::LeftButton);

    // One message only: the reason and the offer of a PDF come together, and no closing message
    // follows a job that failed.
    QCOMPARE(w.platform.messages.size(), std::size_t{1});
    QVERIFY(SameMessage(w.platform.messages[0],
                        reason + u"\r代わりに、同じ内容をPDFファイルに保存できます。"_s, kAppTitle,
                        kWarningMessage));
    // No file name was queued, so the file dialog comes back without one and the test ends with
    // nothing saved.
    QCOMPARE(w.platform.fileDialogs, 1);                 // the PDF file, called off here
    QCOMPARE(w.platform.busyAtPrinterTry, 1);            // busy while the job ran,
    QCOMPARE(w.platform.busyAtMessages, QList<int>{0});  // not while telling what stopped it,
    QCOMPARE(w.platform.busyDepth, 0);                   // nor afterwards
    QCOMPARE(w.platform.beeps, 1);                       // only the dialog's own
    QVERIFY(Take(w) == before);
    // Left open, to try again once the printer is seen to, or to call it off.
    RunQueued();
    QVERIFY(dialog->isVisible());
    QVERIFY(Window::Answer(dialog, names::kNoButton));
  }

  void withNoPrinterTheSamePrintoutGoesIntoAPdf_data() {
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("titleLine");
    // The proposed name swaps the sheet's ending for .pdf, while the title line keeps 家計.123 in
    // full. The title has single blanks here because PdfText collapses the double ones that go to
    // the printer.
    QTest::newRow("a new sheet") << false << u"無題.pdf"_s
                                 << u"無題 (1ﾍﾟｰｼﾞ) 合計=250.5 平均=83.5"_s;
    QTest::newRow("an opened sheet")
        << true << u"家計.pdf"_s << u"家計.123 (1ﾍﾟｰｼﾞ) 合計=250.5 平均=83.5"_s;
  }

  void withNoPrinterTheSamePrintoutGoesIntoAPdf() {
    QFETCH(bool, opened);
    QFETCH(QString, proposed);
    QFETCH(QString, titleLine);
    QTemporaryDir dir;
    Window w;
    QVERIFY(w.WaitActive());
    // Both ways lead to the same three rows, so only the proposed name, the title line and the
    // starting folder differ between the cases.
    if (opened) {
      const QString sheet = dir.filePath(u"家計.123"_s);
      WriteSheet(
          sheet,
          {{u"rent"_s, u"may"_s, 100}, {u"food"_s, u"shop"_s, 50.5}, {u"rent"_s, u"june"_s, 100}});
      w.platform.QueueFileName(sheet);
      w.Click(names::kOpenButton);
    } else {
      w.TypeRows(kThreeRows);
    }
    // Set after the sheet is opened, since opening puts the file's own memo into this field.
    w.Field(names::kSheetMemoField)->setText(u"月々の支払い"_s);
    const Snapshot before = Take(w);
    // Blanks, kanji, ';' and '$(x)' in the name check that it is used as it stands, both for
    // writing the file and in the closing message.
    const QString pdf = dir.filePath(u"印刷 a;b $(x).pdf"_s);
    // Queued only now, because opening the sheet above takes a name from the same queue.
    w.platform.QueueFileName(pdf);
    QDialog* dialog = w.OpenDialog(names::kPrintButton, names::kPrintDialog);
    QVERIFY(dialog);
    QVERIFY(Window::Answer(dialog, names::kYesButton));

    QCOMPARE(w.platform.printJobs, 1);  // the default printer was asked first
    QCOMPARE(w.platform.proposedNames, QStringList{proposed});
    QCOMPARE(w.platform.savedKinds, QList<FileKind>{FileKind::Pdf});
    // The PDF dialog starts in the opened sheet's folder; a new sheet has none.
    QCOMPARE(w.platform.saveFolders, QStringList{opened ? dir.path() : QString()});
    QCOMPARE(w.platform.messages.size(), std::size_t{2});
    QVERIFY(SameMessage(w.platform.messages[0], kNoPrinterMessage, kAppTitle, kWarningMessage));
    // The closing message says where the printout went.
    QVERIFY(SameMessage(w.platform.messages[1],
                        kDone + u"\r保存先: "_s + QDir::toNativeSeparators(pdf), kAppTitle,
                        kWarningMessage, MessageKind::Information));
    // Busy while the printer is tried, not while a message is shown, nor afterwards.
    QCOMPARE(w.platform.busyAtPrinterTry, 1);
    QCOMPARE(w.platform.busyAtMessages, (QList<int>{0, 0}));
    QCOMPARE(w.platform.busyDepth, 0);
    QCOMPARE(w.platform.beeps, 2);

    // Checked before the possible skip, so that the file's existence is tested even where its text
    // cannot be read back.
    QVERIFY(QFile::exists(pdf));
    // The size of a string literal counts its terminating zero, so it exceeds 1 only when the
    // macro holds a reason for skipping.
    if (sizeof ZABUKI_NO_PDF_TOOLS > 1) ZABUKI_QSKIP(ZABUKI_NO_PDF_TOOLS);
    const QString text = PdfText(pdf);
    QVERIFY2(text.contains(titleLine), qPrintable(text));
    QVERIFY2(text.contains(u"月々の支払い"_s), qPrintable(text));
    QVERIFY2(text.contains(u"rent may 100"_s), qPrintable(text));
    QVERIFY(Take(w) == before);
  }

  void withNoPrinterCancellingTheFileDoesNothing_data() {
    QTest::addColumn<QString>("reason");
    QTest::newRow("none installed") << zabuki::Q(zabuki::kNoPrinter);
    // This reason has two lines of its own, so the offer of a PDF becomes the third line of the
    // message.
    QTest::newRow("none is the default") << zabuki::Q(zabuki::kNoDefaultPrinter) + u'\r' +
                                                zabuki::Q(zabuki::ChooseDefaultPrinterHint());
    QTest::newRow("the print service is silent") << zabuki::Q(zabuki::kPrintServiceSilent);
  }

  void withNoPrinterCancellingTheFileDoesNothing() {
    QFETCH(QString, reason);
    QTemporaryDir dir;
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows(kThreeRows);
    // Replaces the platform's usual reason. The message must repeat it word for word, whatever
    // kept the printer from being found.
    w.platform.noPrinterReason = reason.toStdU16String();
    const Snapshot before = Take(w);
    QDialog* dialog = w.OpenDialog(names::kPrintButton, names::kPrintDialog);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(names::kYesButton)),
                      Qt::LeftButton);
    // The file dialog did appear and was left without a name, as none was queued. That must count
    // as calling it off: no second message and no second beep.
    QCOMPARE(w.platform.fileDialogs, 1);
    QCOMPARE(w.platform.messages.size(), std::size_t{1});  // only the offer, after the reason
    QVERIFY(SameMessage(w.platform.messages[0],
                        reason + u"\r代わりに、同じ内容をPDFファイルに保存できます。"_s, kAppTitle,
                        kWarningMessage));
    QCOMPARE(w.platform.busyDepth, 0);
    QCOMPARE(w.platform.beeps, 1);
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(Take(w) == before);
    RunQueued();
    QVERIFY(dialog->isVisible());
    QVERIFY(Window::Answer(dialog, names::kNoButton));
  }

  void aPdfThatCannotBeWrittenIsTold() {
    QTemporaryDir dir;
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows(kThreeRows);
    const Snapshot before = Take(w);
    // The folder in this path is never created, so the file cannot be opened for writing.
    const QString pdf = dir.filePath(u"no such folder/out.pdf"_s);
    w.platform.QueueFileName(pdf);
    QDialog* dialog = w.OpenDialog(names::kPrintButton, names::kPrintDialog);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(names::kYesButton)),
                      Qt::LeftButton);

    QCOMPARE(w.platform.messages.size(), std::size_t{2});
    // The first message is the offer of a PDF, the second the failure. Unlike the offer, the
    // failure has its own title and the stop style, and it names the file in the platform's
    // spelling of paths.
    const auto& failed = w.platform.messages[1];
    QCOMPARE(failed.title, kCannotPrint);
    QCOMPARE(failed.style, kStopMessage);
    QVERIFY2(failed.text.contains(QDir::toNativeSeparators(pdf)), qPrintable(failed.text));
    QCOMPARE(w.platform.busyAtMessages, (QList<int>{0, 0}));
    QCOMPARE(w.platform.busyDepth, 0);
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(Take(w) == before);
    // A failed write leaves the dialog open just as a failed printer does, so the user can answer
    // it again.
    RunQueued();
    QVERIFY(dialog->isVisible());
    QVERIFY(Window::Answer(dialog, names::kNoButton));
  }
};

// Creates the QApplication and runs the slots. The class is declared in a source file, so the moc
// output has to be included below it for Q_OBJECT to link.
QTEST_MAIN(PrintTest)
#include "tst_print.moc"
