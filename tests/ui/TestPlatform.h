// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The platform seam for tests: file dialogs answer from a queue, and every message, beep,
// document, program and exit is recorded instead of happening. No test reaches a real printer:
// the default printer is none at all, or the device a test puts in.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/platform/Platform.h"

namespace zabuki::ui {

class TestPlatform final : public Platform {
public:
  struct Message {
    QString text, title;
    MessageStyle style;
    MessageKind kind;
  };

  // The answer of the next file dialog; an empty text cancels it.
  void QueueFileName(const QString& path) { fileNames_.push_back(path); }
  void SetProgramsOnPath(QStringList names) { programsOnPath_ = std::move(names); }

  std::vector<Message> messages;
  QStringList proposedNames;   // what each save dialog proposed
  QList<FileKind> savedKinds;  // and what kind of file it asked for
  QStringList saveFolders;     // and the folder it started in
  QStringList openFolders;     // the folder each open dialog started in
  int fileDialogs = 0;
  int beeps = 0;
  int busyDepth = 0;
  int busyCalls = 0;
  QList<int> busyAtMessages;  // the busy depth while each message was shown
  QList<QUrl> openedDocuments;
  bool documentsOpen = true;
  std::function<void()> refuseLastDocument;
  bool programForDocument = true;
  QStringList askedDocuments;
  std::vector<std::pair<QString, QStringList>> startedPrograms;
  std::optional<int> exitCode;

  // The default printer: none when null, otherwise the print job runs on this device.
  zabuki::PrinterDevice* defaultPrinter = nullptr;
  // Why there is no printer to print on, when defaultPrinter is null.
  std::u16string noPrinterReason = std::u16string(zabuki::kNoPrinter);
  // What the print service says of the default printer's queue after a printed job.
  std::u16string queueNote;
  int printJobs = 0;
  int busyAtPrinterTry = -1;  // the busy depth while the default printer was last tried

  using Platform::ShowMessage;
  void ShowMessage(QWidget* owner, const QString& text, const QString& title, MessageStyle style,
                   MessageKind kind) override;
  QString AskOpenFileName(QWidget* owner, const QString& folder) override;
  QString AskSaveFileName(QWidget* owner, const QString& proposedName, FileKind kind,
                          const QString& folder) override;
  void Beep() override { ++beeps; }
  void SetBusy(bool busy) override {
    busyDepth += busy ? 1 : -1;
    ++busyCalls;
  }
  // What the shell answers: at once, and later through the callback a test may call.
  bool OpenDocument(const QUrl& document, std::function<void()> refusedLater) override {
    openedDocuments.push_back(document);
    refuseLastDocument = std::move(refusedLater);
    return documentsOpen;
  }
  // Whether the desktop names a program for the document asked about; each question is kept.
  bool HasProgramForDocument(const QString& path) override {
    askedDocuments.push_back(path);
    return programForDocument;
  }
  QString FindProgram(const QString& name) override;
  bool StartProgram(const QString& program, const QStringList& arguments) override;
  DefaultPrinterResult PrintOnDefaultPrinter(const RowTable& rows,
                                             std::u16string_view documentTitle,
                                             std::u16string_view sheetMemo) override;
  // The recovery question is answered from this queue, いいえ when it is empty; whileAsking
  // runs while it is open, as if the user had not answered yet.
  std::deque<bool> recoveryAnswers;
  QStringList recoveryQuestions;
  std::function<void()> whileAsking;
  bool AskRecovery(QWidget*, const QString& question) override {
    recoveryQuestions.push_back(question);
    if (whileAsking) whileAsking();
    if (recoveryAnswers.empty()) return false;
    const bool yes = recoveryAnswers.front();
    recoveryAnswers.pop_front();
    return yes;
  }
  // The question before a Save over a file changed on disk, answered from this queue, Cancel
  // when it is empty.
  std::deque<ChangedFileAnswer> changedAnswers;
  QStringList changedQuestions;
  ChangedFileAnswer AskChangedFile(QWidget*, const QString& question) override {
    changedQuestions.push_back(question);
    if (changedAnswers.empty()) return ChangedFileAnswer::Cancel;
    const ChangedFileAnswer answer = changedAnswers.front();
    changedAnswers.pop_front();
    return answer;
  }
  void ExitProcess(int code) override { exitCode = code; }

private:
  QString NextFileName();
  std::deque<QString> fileNames_;
  QStringList programsOnPath_;
};

}  // namespace zabuki::ui
