// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/input/InputHold.h"

#include <QCoreApplication>
#include <QEvent>

namespace zabuki::ui {

// Holds back user input through an event filter on the application object, which sees events
// before the widgets do. The constructor and destructor keep the filter and the shared count held_
// in step, so the application object must exist for as long as a hold does. Because held_ is a
// count and not a flag, Held() stays true until the last of several nested holds is gone.
InputHold::InputHold() {
  ++held_;
  QCoreApplication::instance()->installEventFilter(this);
}

InputHold::~InputHold() {
  QCoreApplication::instance()->removeEventFilter(this);
  --held_;
}

void InputHold::ProcessPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool InputHold::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      // True ends the delivery, so the event reaches no widget.
      return true;
    // Painting, timers and the like pass, which lets the window repaint during a hold.
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace zabuki::ui
