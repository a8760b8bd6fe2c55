// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A message that may wait: it comes up only once the user has typed nothing for a while, so
// that a box never opens under the fingers and takes the keys meant for the sheet (an Enter
// typed a moment too late would close it unread, and the keys after it would be lost).

#include <QObject>
#include <QTimer>
#include <functional>

namespace zabuki::ui {

class QuietNotice : public QObject {
  Q_OBJECT

public:
  static constexpr int kQuietMs = 2000;

  explicit QuietNotice(QObject* parent);
  ~QuietNotice() override;

  // Calls show once no key has come for kQuietMs; it replaces one still waiting.
  void ShowWhenQuiet(std::function<void()> show);
  bool Waiting() const { return static_cast<bool>(show_); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QTimer timer_;
  std::function<void()> show_;
};

}  // namespace zabuki::ui
