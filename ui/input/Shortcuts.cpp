// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/input/Shortcuts.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

namespace zabuki::ui {

void InstallShortcuts(QWidget* window) {
  // Fixed keys rather than the platform's standard ones: Quit has none on Windows.
  const struct {
    QKeySequence keys;
    const char* button;
  } table[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_S), "Command5"},   // 保存
      {QKeySequence(Qt::CTRL | Qt::Key_O), "Command6"},   // 読込み
      {QKeySequence(Qt::CTRL | Qt::Key_P), "Command7"},   // 印刷
      {QKeySequence(Qt::CTRL | Qt::Key_Q), "Command10"},  // 終了する
      {QKeySequence(Qt::Key_F1), "Command8"},             // ヘルプ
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
