// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Ctrl+S, Ctrl+O, Ctrl+P, Ctrl+Q and F1 press 保存, 読込み, 印刷, 終了する and ヘルプ: the button's
// own click, dialogs and messages included, and only while the button could be clicked. A
// shortcut is taken before any field sees the key, so the fields' key rules never meet it.

class QWidget;

namespace zabuki::ui {

void InstallShortcuts(QWidget* window);

}  // namespace zabuki::ui
