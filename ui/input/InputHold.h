// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// While one lives, no click, key, wheel or drop reaches any widget of the program: a command that
// lets events run part-way (the sort, between its passes) is never acted on half done. Input
// from the window system waits in its queue meanwhile and arrives once the command has ended;
// an event sent straight to a widget (by an input method, a test or another program's
// accessibility tools) is dropped.

#include <QObject>

namespace zabuki::ui {

class InputHold final : public QObject {
public:
  InputHold();
  ~InputHold() override;
  InputHold(const InputHold&) = delete;
  InputHold& operator=(const InputHold&) = delete;

  // Lets the pending events run, the user's input excepted.
  static void ProcessPendingEvents();
  // Whether a command is half done right now, with events running part-way through it.
  static bool Held() { return held_ > 0; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  static inline int held_ = 0;
};

}  // namespace zabuki::ui
