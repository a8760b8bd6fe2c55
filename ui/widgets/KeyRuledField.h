// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A single-line field whose text comes in only as its key rules allow. It tells the system that
// it takes no input-method text, so no composition ever starts in it; and a text that arrives
// whole (pasted by the menu, Ctrl+V or Shift+Insert, pasted by the middle button, dropped, or
// committed by an input method all the same) goes in only when each of its characters would
// have gone in as a typed key. Otherwise none of it goes in and the refusal is made known.

#include <QClipboard>
#include <QLineEdit>
#include <functional>

namespace zabuki::ui {

class KeyRuledField : public QLineEdit {
  Q_OBJECT

public:
  // Whether the whole text may go in at the caret; fieldEmpty tells whether the field is empty.
  using TextRule = std::function<bool(const QString& text, bool fieldEmpty)>;

  explicit KeyRuledField(QWidget* parent = nullptr);

  void SetTextRule(TextRule admits, std::function<void()> refused);

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
  void inputMethodEvent(QInputMethodEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  bool Admits(const QString& text) const;
  // Inserts at the caret in place of the selection; false, with the refusal, when refused.
  bool InsertChecked(const QString& text);
  void PasteChecked(QClipboard::Mode mode);

  TextRule admits_;
  std::function<void()> refused_;
};

}  // namespace zabuki::ui
