// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/recovery/QuietNotice.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace zabuki::ui {

// Holds one callback back until the timer runs out with no key event in between. While it waits,
// the object filters the whole application's events, and typing starts the timer again.
QuietNotice::QuietNotice(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  timer_.setInterval(kQuietMs);
  connect(&timer_, &QTimer::timeout, this, [this] {
    QCoreApplication::instance()->removeEventFilter(this);
    // Emptied before the call, so show may itself call ShowWhenQuiet and get the filter installed
    // again.
    std::exchange(show_, {})();
  });
}

QuietNotice::~QuietNotice() {
  // The application object may already be gone here.
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

void QuietNotice::ShowWhenQuiet(std::function<void()> show) {
  if (!show_) QCoreApplication::instance()->installEventFilter(this);
  show_ = std::move(show);
  timer_.start();
}

bool QuietNotice::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
      timer_.start();  // typing goes on: the wait starts again
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zabuki::ui
