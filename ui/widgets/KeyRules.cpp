// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/widgets/KeyRules.h"

#include <QKeyEvent>
#include <algorithm>

#include "calc/QuickCalc.h"

namespace zabuki::ui {

// Reduces a key press to one character and decides whether a field commits, inserts or refuses it.
// Whole texts go through the same per-key rules character by character, so a text gets in only if
// typing it would have worked. No state is kept: the caller says whether the field is empty.
std::optional<char16_t> KeyCharacter(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kEnter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // A Tab in a field traps the keyboard user there: it goes on to the next control.
      return std::nullopt;
    case Qt::Key_Backspace:
      return kBackspace;
    case Qt::Key_Escape:
      return char16_t{27};
    default:
      break;
  }
  const bool control = event.modifiers().testFlag(Qt::ControlModifier);
  if (control && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
    // Ctrl+A gives 1 and Ctrl+V gives 22, whatever text the event carries.
    return static_cast<char16_t>(event.key() - Qt::Key_A + 1);
  }
  const QString text = event.text();
  if (text.isEmpty()) return std::nullopt;
  const char16_t ch = text.front().unicode();
  if (ch == 0x7F) return std::nullopt;  // Delete types nothing
  return ch;
}

KeyAction MemoKeyAction(char16_t ch) {
  return ch == kEnter ? KeyAction::Commit : KeyAction::Insert;
}

KeyAction NumberKeyAction(char16_t ch, bool fieldEmpty) {
  if (ch == kEnter) return KeyAction::Commit;
  if ((ch >= u'0' && ch <= u'9') || ch == u'.' || ch == kBackspace) return KeyAction::Insert;
  // The test is emptiness, not caret position: with 5 in the field, a minus is refused even at its
  // start.
  if (ch == u'-' && fieldEmpty) return KeyAction::Insert;
  return KeyAction::Refuse;
}

namespace {

bool IsControl(char16_t ch) { return ch < 0x20 || ch == 0x7F; }

}  // namespace

bool NumberTextAdmitted(std::u16string_view text, bool fieldEmpty) {
  for (const char16_t ch : text) {
    // NumberKeyAction inserts kBackspace, which is no text, hence the separate control check.
    if (IsControl(ch) || NumberKeyAction(ch, fieldEmpty) != KeyAction::Insert) return false;
    // After the first character the field counts as filled: "-5" passes into an empty field, "5-"
    // and "--5" fail.
    fieldEmpty = false;
  }
  return true;
}

bool CalcTextAdmitted(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t ch) {
    return !IsControl(ch) && CalcKeyRule(ch) == CalcKey::Insert;
  });
}

}  // namespace zabuki::ui
