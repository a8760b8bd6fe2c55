// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The window benchmarks' platform: every open dialog is answered with one path, messages are
// counted, and everything else does nothing.

#include <QString>

#include "ui/platform/Platform.h"

namespace zabuki::bench {

class BenchPlatform final : public ui::Platform {
public:
  QString path;
  int messages = 0;

  void ShowMessage(QWidget*, const QString&, const QString&, ui::MessageStyle) override {
    ++messages;
  }
  QString AskOpenFileName(QWidget*, const QString&) override { return path; }
  QString AskSaveFileName(QWidget*, const QString&, ui::FileKind, const QString&) override {
    return {};
  }
  void Beep() override {}
  void SetBusy(bool) override {}
  bool OpenDocument(const QUrl&, std::function<void()>) override { return true; }
  bool HasProgramForTypes(const QStringList&) override { return true; }
  QString FindProgram(const QString&) override { return {}; }
  bool StartProgram(const QString&, const QStringList&) override { return false; }
  DefaultPrinterResult PrintOnDefaultPrinter(const RowTable&, std::u16string_view,
                                             std::u16string_view) override {
    return {};
  }
  bool AskRecovery(QWidget*, const QString&) override { return false; }
  void ExitProcess(int) override {}
};

}  // namespace zabuki::bench
