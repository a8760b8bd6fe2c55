// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Enter and the keypad's Enter press the focused command button of a window, as Space does and
// as on the system the window was designed for. The entry fields keep their own Enter.

class QWidget;

namespace zabuki::ui {

// For every push button in the window, those inside its frames included.
void LetEnterPressButtons(QWidget* window);

}  // namespace zabuki::ui
