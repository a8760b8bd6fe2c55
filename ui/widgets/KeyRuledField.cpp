// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/widgets/KeyRuledField.h"

#include <QContextMenuEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace zabuki::ui {

KeyRuledField::KeyRuledField(QWidget* parent) : QLineEdit(parent) {
  setAttribute(Qt::WA_InputMethodEnabled, false);
}

void KeyRuledField::SetTextRule(TextRule admits, std::function<void()> refused) {
  admits_ = std::move(admits);
  refused_ = std::move(refused);
}

QVariant KeyRuledField::inputMethodQuery(Qt::InputMethodQuery query) const {
  // A line edit answers true here whatever its attribute says, and the input method goes by
  // the answer.
  if (query == Qt::ImEnabled) return false;
  return QLineEdit::inputMethodQuery(query);
}

bool KeyRuledField::Admits(const QString& text) const {
  return !admits_ || admits_(text, this->text().isEmpty());
}

bool KeyRuledField::InsertChecked(const QString& text) {
  if (!Admits(text)) {
    if (refused_) refused_();
    return false;
  }
  insert(text);
  return true;
}

void KeyRuledField::PasteChecked(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString text = QGuiApplication::clipboard()->text(mode);
  if (!text.isEmpty()) InsertChecked(text);
}

void KeyRuledField::inputMethodEvent(QInputMethodEvent* event) {
  // Nothing is composed here; a commit that still arrives is a text like any other.
  if (!event->commitString().isEmpty()) InsertChecked(event->commitString());
  event->accept();
}

void KeyRuledField::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    PasteChecked(QClipboard::Clipboard);
    event->accept();
    return;
  }
  // One key may type several characters (a compose sequence); the key hook saw the first.
  if (event->text().size() > 1 && !Admits(event->text())) {
    if (refused_) refused_();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void KeyRuledField::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    deselect();
    PasteChecked(QClipboard::Selection);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void KeyRuledField::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (QAction* action : menu->actions()) {
    // The menu's paste is the one action tied to paste(); it pastes through the rules instead.
    const bool paste = disconnect(action, &QAction::triggered, this, &QLineEdit::paste) ||
                       disconnect(action, SIGNAL(triggered()), this, SLOT(paste()));
    if (paste) {
      connect(action, &QAction::triggered, this, [this] { PasteChecked(QClipboard::Clipboard); });
    }
  }
  menu->popup(event->globalPos());
}

void KeyRuledField::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  if (data && data->hasText() && !Admits(data->text())) {
    if (refused_) refused_();
    // The drop caret goes, the field's own caret comes back.
    QDragLeaveEvent leave;
    dragLeaveEvent(&leave);
    event->ignore();
    return;
  }
  QLineEdit::dropEvent(event);
}

}  // namespace zabuki::ui
