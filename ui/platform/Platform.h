// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Everything the window asks of the desktop goes through here, so that tests can run every
// command without a real modal box, file dialog, sound or process.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <string_view>

#include "core/RowTable.h"
#include "print/qt/SheetPrinting.h"

class QWidget;

namespace zabuki::ui {

// The style value a message box is given: 0 plain with OK, 8 the system's warnings, 16 the stop
// icon with OK. No answer is ever read back.
enum MessageStyle : int { kPlainMessage = 0, kWarningMessage = 8, kStopMessage = 16 };

// What a message means to its reader, and so the icon a box stands for and how a screen reader
// announces it: information and questions as a dialog, warnings and errors as an alert.
enum class MessageKind { Information, Question, Warning, Error };

// What the messages of a style mean: style 0 informs, 8 warns, 16 (the stop icon) reports an
// error. A message whose meaning differs from its style's names its own kind.
constexpr MessageKind KindOf(MessageStyle style) {
  switch (style) {
    case kPlainMessage:
      return MessageKind::Information;
    case kWarningMessage:
      return MessageKind::Warning;
    case kStopMessage:
      break;
  }
  return MessageKind::Error;
}

// What a save dialog offers: sheet files (*.123, the extension added to a bare name) or PDF
// files (*.pdf likewise), and all files.
enum class FileKind { Sheet, Pdf };

class Platform {
public:
  virtual ~Platform() = default;

  // An empty title shows the short title "zabuki". The text is also the box's accessible
  // description, and the kind its accessible role.
  virtual void ShowMessage(QWidget* owner, const QString& text, const QString& title,
                           MessageStyle style, MessageKind kind) = 0;
  void ShowMessage(QWidget* owner, const QString& text, const QString& title, MessageStyle style) {
    ShowMessage(owner, text, title, style, KindOf(style));
  }
  // A message that comes up of itself, not as the answer to a key or a click (the recovery
  // copy's warning): a key typed before the user could have seen it does not close it.
  virtual void ShowUnaskedMessage(QWidget* owner, const QString& text, const QString& title,
                                  MessageStyle style) {
    ShowMessage(owner, text, title, style);
  }
  // The full path chosen, or an empty text when the user cancels. The open dialog offers the
  // sheet files (*.123) and all files, and adds ".123" to a name typed without an extension.
  // Both start in folder, or where the platform chooses when it is empty.
  virtual QString AskOpenFileName(QWidget* owner, const QString& folder) = 0;
  virtual QString AskSaveFileName(QWidget* owner, const QString& proposedName, FileKind kind,
                                  const QString& folder) = 0;

  virtual void Beep() = 0;
  virtual void SetBusy(bool busy) = 0;

  // Hands a document to its associated program and does not wait for it. False when it could
  // not be handed over at all; when the desktop finds no program for it only later, it calls
  // refusedLater from the event loop.
  virtual bool OpenDocument(const QUrl& document, std::function<void()> refusedLater) = 0;
  // Whether the desktop names a program for the type it takes this file for (by its name, its
  // content or both, as the desktop does when it opens it). A system that cannot tell, or opens
  // every document by its own association, says so.
  virtual bool HasProgramForDocument(const QString& path) = 0;
  // The full path of a program found on PATH, or an empty text.
  virtual QString FindProgram(const QString& name) = 0;
  // Starts a program detached, with its arguments as a list (never through a shell).
  virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;

  // The print job on the system's default printer; offerPdf when nothing was printed.
  virtual DefaultPrinterResult PrintOnDefaultPrinter(const RowTable& rows,
                                                     std::u16string_view documentTitle,
                                                     std::u16string_view sheetMemo) = 0;

  // The question at start-up whether to take back a sheet left unsaved: a modal dialog in the
  // look of the program's own, はい (true) and いいえ.
  virtual bool AskRecovery(QWidget* owner, const QString& question) = 0;

  // Before a Save writes over a file that someone else has written since the window read or
  // saved it: the question names the file, and Cancel is the answer of Enter and Esc.
  enum class ChangedFileAnswer { Overwrite, SaveElsewhere, Cancel };
  virtual ChangedFileAnswer AskChangedFile(QWidget* owner, const QString& question) = 0;

  // Ends the program at once; nothing is saved.
  virtual void ExitProcess(int code) = 0;
};

}  // namespace zabuki::ui
