// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/input/SheetDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSysInfo>
#include <QWidget>

#include "core/Texts.h"
#include "core/qt/QtText.h"
#include "ui/commands/SheetCommands.h"
#include "ui/platform/Platform.h"
#include "ui/sheet/WindowParts.h"

namespace zabuki::ui {
namespace {

constexpr std::u16string_view kOneFileOnly = u"ファイルは一つずつ落として下さい。";
constexpr std::u16string_view kLocalFilesOnly =
    u"このコンピューターの中にあるファイルだけを読込めます。";

}  // namespace

void DropSheet(const WindowParts& parts, const QList<QUrl>& urls) {
  std::u16string_view refusal;
  if (urls.size() != 1) {
    refusal = kOneFileOnly;
  } else if (const QString path = LocalPathOf(urls.front(), QSysInfo::machineHostName());
             path.isEmpty()) {
    // A web address, or a file of another machine (file://host/…).
    refusal = kLocalFilesOnly;
  } else {
    sheet::OpenPath(parts, path);
    return;
  }
  parts.platform.ShowMessage(parts.controls.window, Q(refusal), Q(texts::kCannotOpenTitle),
                             kWarningMessage);
}

SheetDrop::SheetDrop(QWidget* window, std::function<void(const QList<QUrl>&)> onDrop)
    : QObject(window), onDrop_(std::move(onDrop)) {
  window->setAcceptDrops(true);
  window->installEventFilter(this);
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
    QMetaObject::invokeMethod(
        this, [this, urls = drag->mimeData()->urls()] { onDrop_(urls); }, Qt::QueuedConnection);
  }
  return true;
}

}  // namespace zabuki::ui
