#pragma once
// The platform seam for tests: file dialogs answer from a queue, and every message, beep,
// document, program and exit is recorded instead of happening.

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "Platform.h"

namespace zabuki::ui {

class TestPlatform final : public Platform {
public:
  struct Message {
    QString text, title;
    MessageStyle style;
  };

  // The answer of the next file dialog; an empty text cancels it.
  void QueueFileName(const QString& path) { fileNames_.push_back(path); }
  void SetProgramsOnPath(QStringList names) { programsOnPath_ = std::move(names); }

  std::vector<Message> messages;
  QStringList proposedNames;  // what each save dialog proposed
  int fileDialogs = 0;
  int beeps = 0;
  int busyDepth = 0;
  QStringList openedDocuments;
  std::vector<std::pair<QString, QStringList>> startedPrograms;
  std::optional<int> exitCode;

  void ShowMessage(QWidget* owner, const QString& text, const QString& title,
                   MessageStyle style) override;
  QString AskOpenFileName(QWidget* owner) override;
  QString AskSaveFileName(QWidget* owner, const QString& proposedName) override;
  void Beep() override { ++beeps; }
  void SetBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
  void OpenDocument(const QString& path) override { openedDocuments.push_back(path); }
  QString FindProgram(const QString& name) override;
  bool StartProgram(const QString& program, const QStringList& arguments) override;
  void ExitProcess(int code) override { exitCode = code; }

private:
  QString NextFileName();
  std::deque<QString> fileNames_;
  QStringList programsOnPath_;
};

}  // namespace zabuki::ui
