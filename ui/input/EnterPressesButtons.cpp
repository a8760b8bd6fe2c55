// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/input/EnterPressesButtons.h"

#include <QKeyEvent>
#include <QPushButton>

namespace zabuki::ui {
namespace {

// Makes Enter click the push button that has the focus. LetEnterPressButtons installs one shared
// filter on the buttons that exist when it is called; the window owns the filter.
class EnterKeys : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // The keypad's Enter carries KeypadModifier, so that one is masked out; with Shift, Ctrl or
    // Alt held the key goes on to the button.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button) return false;
    // Repeats of a held key are swallowed without a click, so one press gives one click.
    if (!key->isAutoRepeat()) button->click();
    return true;
  }
};

}  // namespace

void LetEnterPressButtons(QWidget* window) {
  auto* keys = new EnterKeys(window);
  for (QPushButton* button : window->findChildren<QPushButton*>()) button->installEventFilter(keys);
}

}  // namespace zabuki::ui
