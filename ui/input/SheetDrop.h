// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A file dropped on the window is opened as 読込み opens the file its dialog returns
// (sheet::DropSheet). Anything that carries file addresses is taken wherever it is dropped, the
// entry fields included (they would otherwise type the address in); a drag of plain text still
// goes into a field.

#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>

class QWidget;

namespace zabuki::ui {

class SheetDrop final : public QObject {
public:
  // Watches the window and every widget in it that takes drops. onDrop runs once the drop has
  // been answered, so that a message it shows does not keep the dragging program waiting.
  SheetDrop(QWidget* window, std::function<void(const QList<QUrl>&)> onDrop);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::function<void(const QList<QUrl>&)> onDrop_;
};

}  // namespace zabuki::ui
