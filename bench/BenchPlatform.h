// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// What the window benchmarks share: a platform that answers every open dialog with one path,
// counts messages and does nothing else, and the sheet they load.

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

#include "core/RowTable.h"
#include "core/qt/QtText.h"
#include "ui/platform/Platform.h"

namespace zabuki::bench {

class BenchPlatform final : public ui::Platform {
public:
  QString path;
  int messages = 0;

  void ShowMessage(QWidget*, const QString&, const QString&, ui::MessageStyle,
                   ui::MessageKind) override {
    ++messages;
  }
  QString AskOpenFileName(QWidget*, const QString&) override { return path; }
  QString AskSaveFileName(QWidget*, const QString&, ui::FileKind, const QString&) override {
    return {};
  }
  void Beep() override {}
  void SetBusy(bool) override {}
  bool OpenDocument(const QUrl&, std::function<void()>) override { return true; }
  bool HasProgramForDocument(const QString&) override { return true; }
  QString FindProgram(const QString&) override { return {}; }
  bool StartProgram(const QString&, const QStringList&) override { return false; }
  DefaultPrinterResult PrintOnDefaultPrinter(const RowTable&, std::u16string_view,
                                             std::u16string_view) override {
    return {};
  }
  bool AskRecovery(QWidget*, const QString&) override { return false; }
  ChangedFileAnswer AskChangedFile(QWidget*, const QString&) override {
    return ChangedFileAnswer::Cancel;
  }
  void ExitProcess(int) override {}
};

// n rows of numbered memos and values, as the window benchmarks load them.
inline RowTable NumberedRows(std::size_t n) {
  std::vector<RowRecord> rows(n);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::u16string number = U16(QString::number(i).rightJustified(4, u'0'));
    rows[i].memo1 = u"品目" + number;
    rows[i].memo2 = u"メモ" + number;
    rows[i].value = static_cast<double>(i) * 12.5;
  }
  RowTable t;
  t.ReplaceRows(std::move(rows));
  return t;
}

}  // namespace zabuki::bench
