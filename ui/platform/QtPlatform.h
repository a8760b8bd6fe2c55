// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/platform/Platform.h"

namespace zabuki::ui {

class QtPlatform final : public Platform {
public:
  // Also makes every message box known to screen readers by its meaning (see ShowMessage).
  QtPlatform();
  using Platform::ShowMessage;
  void ShowMessage(QWidget* owner, const QString& text, const QString& title, MessageStyle style,
                   MessageKind kind) override;
  QString AskOpenFileName(QWidget* owner, const QString& folder) override;
  QString AskSaveFileName(QWidget* owner, const QString& proposedName, FileKind kind,
                          const QString& folder) override;
  void Beep() override;
  void SetBusy(bool busy) override;
  bool OpenDocument(const QUrl& document, std::function<void()> refusedLater) override;
  bool HasProgramForDocument(const QString& path) override;
  QString FindProgram(const QString& name) override;
  bool StartProgram(const QString& program, const QStringList& arguments) override;
  DefaultPrinterResult PrintOnDefaultPrinter(const RowTable& rows,
                                             std::u16string_view documentTitle,
                                             std::u16string_view sheetMemo) override;
  void ShowUnaskedMessage(QWidget* owner, const QString& text, const QString& title,
                          MessageStyle style) override;
  // How long after it came up an unasked message takes no keys.
  static constexpr int kUnaskedKeysAfterMs = 500;
  bool AskRecovery(QWidget* owner, const QString& question) override;
  ChangedFileAnswer AskChangedFile(QWidget* owner, const QString& question) override;
  void ExitProcess(int code) override;
};

}  // namespace zabuki::ui
