// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/platform/QtPlatform.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUrl>

#include "core/Texts.h"
#include "core/qt/QtText.h"
#include "ui/design/ConfirmDialog.h"
#include "ui/design/ControlNames.h"
#include "ui/place/Twips.h"
#include "ui/platform/System.h"

namespace zabuki::ui {
namespace {

QString AskFileName(QWidget* owner, QFileDialog::AcceptMode mode, const QString& proposedName,
                    FileKind kind, const QString& folder) {
  // Qt's dialog keeps its history in the user's configuration when it closes; the program keeps
  // nothing there, so the history goes into a folder of its own that goes with the dialog.
  const QTemporaryDir history;
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, history.path());
  }
  QFileDialog dialog(owner);
  SetUpFileDialog(dialog);
  const bool save = mode == QFileDialog::AcceptSave;
  dialog.setWindowTitle(save ? QStringLiteral("名前を付けて保存") : QStringLiteral("開く"));
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const bool pdf = kind == FileKind::Pdf;
  dialog.setNameFilters({pdf ? QStringLiteral("PDFファイル (*.pdf)")
                             : QStringLiteral("【ざぶきのすけ】のデータ (*.123)"),
                         QStringLiteral("すべてのファイル (*)")});
  dialog.setDefaultSuffix(pdf ? QStringLiteral("pdf") : QStringLiteral("123"));
  if (!proposedName.isEmpty()) dialog.selectFile(proposedName);
  if (dialog.exec() != QDialog::Accepted) return {};
  // The address keeps the bytes of a name that is no UTF-8, as the system's own dialog hands
  // it over; the file list would have replaced them.
  const QList<QUrl> urls = dialog.selectedUrls();
  if (!urls.isEmpty()) {
    if (const QString path = LocalPathOf(urls.front(), QSysInfo::machineHostName());
        !path.isEmpty())
      return path;
  }
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

// A window manager cuts a caption wider than its window, and a short text makes a narrow box:
// the box is made wide enough for its title in the caption's bold face, with room for the
// window icon and the caption buttons.
void WidenForTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  QFont captionFont = box.font();
  captionFont.setBold(true);
  const int captionButtons = 5 * QFontMetrics(captionFont).height();
  const int width = QFontMetrics(captionFont).horizontalAdvance(box.windowTitle()) + captionButtons;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

const char* const kKindProperty = "zabukiMessageKind";

// What a box means: the kind it was shown with, or for one of Qt's own what its icon says.
MessageKind KindOfBox(const QMessageBox& box) {
  const QVariant kind = box.property(kKindProperty);
  if (kind.isValid()) return static_cast<MessageKind>(kind.toInt());
  switch (box.icon()) {
    case QMessageBox::Question:
      return MessageKind::Question;
    case QMessageBox::Warning:
      return MessageKind::Warning;
    case QMessageBox::Critical:
      return MessageKind::Error;
    default:
      return MessageKind::Information;
  }
}

// A message box as a screen reader meets it: named by its title, described by its text, and in
// the role of what it means. Qt gives every box the alert role, so that "印刷を終了しました。"
// would be announced as a warning. The role is read when asked: the interface may be made
// before the box has its kind.
class MessageBoxAccessible : public QAccessibleWidget {
public:
  explicit MessageBoxAccessible(QMessageBox* box)
      : QAccessibleWidget(box, QAccessible::AlertMessage) {}

  QAccessible::Role role() const override {
    const MessageKind kind = KindOfBox(Box());
    return kind == MessageKind::Warning || kind == MessageKind::Error ? QAccessible::AlertMessage
                                                                      : QAccessible::Dialog;
  }

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return Box().windowTitle();
      case QAccessible::Description:
        return Box().informativeText().isEmpty() ? Box().text()
                                                 : Box().text() + u'\n' + Box().informativeText();
      default:
        return QAccessibleWidget::text(t);
    }
  }

private:
  const QMessageBox& Box() const { return *static_cast<const QMessageBox*>(widget()); }
};

QAccessibleInterface* MessageBoxInterface(const QString& className, QObject* object) {
  auto* box = qobject_cast<QMessageBox*>(object);
  if (className != QLatin1String("QMessageBox") || !box) return nullptr;
  return new MessageBoxAccessible(box);
}

}  // namespace

QtPlatform::QtPlatform() {
  static const bool installed = (QAccessible::installFactory(MessageBoxInterface), true);
  (void)installed;
}

namespace {

void SetUp(QMessageBox& box, const QString& text, const QString& title, MessageStyle style,
           MessageKind kind) {
  box.setProperty(kKindProperty, static_cast<int>(kind));
  box.setWindowTitle(title.isEmpty() ? Q(texts::kShortTitle) : title);
  // A lone CR breaks the line as it does on the system the texts were written for.
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  box.setText(shown);
  box.setTextFormat(Qt::PlainText);
  // Style 8 is no icon value: it is drawn as such a value is, with OK and no icon.
  box.setIcon(style == kStopMessage ? QMessageBox::Critical : QMessageBox::NoIcon);
  box.setStandardButtons(QMessageBox::Ok);
  WidenForTitle(box);
}

// Swallows the keys that reach a box within its first moments: they were typed for the window
// under it, before anyone could have read the box.
class EarlyKeys final : public QObject {
public:
  explicit EarlyKeys(QMessageBox& box) : box_(box) {
    since_.start();
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~EarlyKeys() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
      return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool inBox = widget && (widget == &box_ || box_.isAncestorOf(widget));
    return inBox && since_.elapsed() < QtPlatform::kUnaskedKeysAfterMs;
  }

private:
  QMessageBox& box_;
  QElapsedTimer since_;
};

}  // namespace

void QtPlatform::ShowMessage(QWidget* owner, const QString& text, const QString& title,
                             MessageStyle style, MessageKind kind) {
  QMessageBox box(owner);
  SetUp(box, text, title, style, kind);
  box.exec();
}

void QtPlatform::ShowUnaskedMessage(QWidget* owner, const QString& text, const QString& title,
                                    MessageStyle style) {
  QMessageBox box(owner);
  SetUp(box, text, title, style, KindOf(style));
  const EarlyKeys early(box);
  box.exec();
}

QString QtPlatform::AskOpenFileName(QWidget* owner, const QString& folder) {
  return AskFileName(owner, QFileDialog::AcceptOpen, {}, FileKind::Sheet, folder);
}

QString QtPlatform::AskSaveFileName(QWidget* owner, const QString& proposedName, FileKind kind,
                                    const QString& folder) {
  return AskFileName(owner, QFileDialog::AcceptSave, proposedName, kind, folder);
}

void QtPlatform::Beep() { QApplication::beep(); }

void QtPlatform::SetBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

bool QtPlatform::OpenDocument(const QUrl& document, std::function<void()> refusedLater) {
  return ui::OpenDocument(document, std::move(refusedLater));
}

bool QtPlatform::HasProgramForDocument(const QString& path) {
  return ui::HasProgramForDocument(path);
}

QString QtPlatform::FindProgram(const QString& name) {
  return QStandardPaths::findExecutable(name);
}

bool QtPlatform::StartProgram(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

DefaultPrinterResult QtPlatform::PrintOnDefaultPrinter(const RowTable& rows,
                                                       std::u16string_view documentTitle,
                                                       std::u16string_view sheetMemo) {
  return zabuki::PrintOnDefaultPrinter(rows, documentTitle, sheetMemo);
}

bool QtPlatform::AskRecovery(QWidget* owner, const QString& question) {
  auto* dialog = new ConfirmDialog(FukugenDesign(), owner,
                                   Twips::ForScreen(owner ? owner->screen() : nullptr));
  dialog->SetQuestion(question);
  auto* yes = dialog->findChild<QPushButton*>(QString::fromLatin1(names::kYesButton));
  // はい is the answer that loses nothing, so Enter gives it.
  yes->setDefault(true);
  yes->setFocus();
  QObject::connect(dialog, &ConfirmDialog::YesClicked, dialog, &QDialog::accept);
  return dialog->exec() == QDialog::Accepted;
}

Platform::ChangedFileAnswer QtPlatform::AskChangedFile(QWidget* owner, const QString& question) {
  QMessageBox box(owner);
  box.setWindowTitle(Q(texts::kAppTitle));
  box.setText(question);
  box.setTextFormat(Qt::PlainText);
  box.setIcon(QMessageBox::Warning);
  QPushButton* overwrite =
      box.addButton(QStringLiteral("上書きする"), QMessageBox::DestructiveRole);
  QPushButton* elsewhere = box.addButton(QStringLiteral("別の名前で保存"), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QStringLiteral("保存しない"), QMessageBox::RejectRole);
  // Nothing is written over by a stray Enter.
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  WidenForTitle(box);
  box.exec();
  if (box.clickedButton() == overwrite) return ChangedFileAnswer::Overwrite;
  if (box.clickedButton() == elsewhere) return ChangedFileAnswer::SaveElsewhere;
  return ChangedFileAnswer::Cancel;
}

void QtPlatform::ExitProcess(int code) {
  // Leaves every event loop, modal ones included; main then returns.
  QCoreApplication::exit(code);
}

}  // namespace zabuki::ui
