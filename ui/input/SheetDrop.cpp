// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/input/SheetDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace zabuki::ui {

// Intercepts drags that carry URLs before the watched widgets see them, and passes other events
// on. Enter, move and drop get the same answer; a drop also queues its URLs for onDrop_.
SheetDrop::SheetDrop(QWidget* window, std::function<void(const QList<QUrl>&)> onDrop)
    : QObject(window), onDrop_(std::move(onDrop)) {
  window->setAcceptDrops(true);
  window->installEventFilter(this);
  // Children added later, or not accepting drops yet, go unwatched.
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (child->acceptDrops()) child->installEventFilter(this);
  }
}

bool SheetDrop::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
    return QObject::eventFilter(watched, event);
  }
  auto* drag = static_cast<QDropEvent*>(event);
  if (!drag->mimeData()->hasUrls()) return QObject::eventFilter(watched, event);
  // Always a copy: a file manager that proposes a move must never delete the dropped file.
  if (!drag->possibleActions().testFlag(Qt::CopyAction)) {
    drag->ignore();
    return true;
  }
  drag->setDropAction(Qt::CopyAction);
  drag->accept();
  if (type == QEvent::Drop) {
    // The URLs are copied because the mime data may be gone when the queued call runs; destroying
    // this object cancels the call.
    QMetaObject::invokeMethod(
        this, [this, urls = drag->mimeData()->urls()] { onDrop_(urls); }, Qt::QueuedConnection);
  }
  return true;
}

}  // namespace zabuki::ui
