/*
 * Declares the Qt implementation of Platform, the interface through which the commands reach
 * message boxes, file dialogs, the cursor and other programs. It adds no fields, and being final
 * it is not meant as a base.
 */
#pragma once

#include "Platform.h"

namespace zabuki::ui {

class QtPlatform final : public Platform {
public:
  void ShowMessage(QWidget* owner, const QString& text, const QString& title,
                   MessageStyle style) override;
  QString AskOpenFileName(QWidget* owner) override;
  QString AskSaveFileName(QWidget* owner, const QString& proposedName) override;
  void Beep() override;
  void SetBusy(bool busy) override;
  void OpenDocument(const QString& path) override;
  QString FindProgram(const QString& name) override;
  bool StartProgram(const QString& program, const QStringList& arguments) override;
  void ExitProcess(int code) override;
};

}  // namespace zabuki::ui
