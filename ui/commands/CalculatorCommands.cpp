// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/commands/CalculatorCommands.h"

#include <QLineEdit>

#include "calc/QuickCalc.h"
#include "core/qt/QtText.h"
#include "ui/platform/Platform.h"

namespace zabuki::ui::calculator {
namespace {

// Gives the display the focus back after a button click and puts the caret behind the text, so
// typing continues where the buttons left off.
void PlaceCaret(const MainControls& c) {
  c.calculatorDisplay->setFocus();
  c.calculatorDisplay->setCursorPosition(static_cast<int>(c.calculatorDisplay->text().size()));
}

}  // namespace

void Append(const WindowParts& parts, const QString& text) {
  QLineEdit* display = parts.controls.calculatorDisplay;
  display->setText(display->text() + text);
  PlaceCaret(parts.controls);
}

// Replaces the expression by its result, which the next key or button can build on. On failure the
// expression stays in the display for correction, and the caret goes to its end once the message
// is closed.
void Evaluate(const WindowParts& parts) {
  QLineEdit* display = parts.controls.calculatorDisplay;
  const CalcResult result = QuickCalc(U16(display->text()));
  if (result.Ok()) {
    display->setText(Q(result.text));
  } else {
    parts.platform.ShowMessage(parts.controls.window, Q(CalcFailureText(result.failure)),
                               Q(kCalcFailureTitle), kWarningMessage);
  }
  PlaceCaret(parts.controls);
}

void ClearDisplay(const WindowParts& parts) {
  parts.controls.calculatorDisplay->clear();
  parts.controls.calculatorDisplay->setFocus();
}

// False leaves the key to the field, which inserts it itself. An evaluating key is consumed even
// when the calculation fails.
bool DisplayKey(const WindowParts& parts, char16_t ch) {
  switch (CalcKeyRule(ch)) {
    case CalcKey::Insert:
      return false;
    case CalcKey::Evaluate:
      Evaluate(parts);
      return true;
    case CalcKey::Refuse:
      break;
  }
  // Reached only by refused keys, which are swallowed with a beep.
  parts.platform.Beep();
  return true;
}

}  // namespace zabuki::ui::calculator
