// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/input/Shortcuts.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

#include "ui/design/ControlNames.h"

namespace zabuki::ui {

void InstallShortcuts(QWidget* window) {
  // Fixed keys rather than the platform's standard ones: Quit has none on Windows.
  const struct {
    QKeySequence keys;
    const char* button;
  } table[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_S), names::kSaveButton},   // 保存
      {QKeySequence(Qt::CTRL | Qt::Key_O), names::kOpenButton},   // 読込み
      {QKeySequence(Qt::CTRL | Qt::Key_P), names::kPrintButton},  // 印刷
      {QKeySequence(Qt::CTRL | Qt::Key_Q), names::kQuitButton},   // 終了する
      {QKeySequence(Qt::Key_F1), names::kHelpButton},             // ヘルプ
  };
  for (const auto& [keys, name] : table) {
    auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
    Q_ASSERT(button);
    // A window shortcut: a modal dialog in front, or input held back, keeps it from firing.
    auto* shortcut = new QShortcut(keys, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
      if (button->isEnabled() && button->isVisible()) button->click();
    });
  }
}

}  // namespace zabuki::ui
