// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// What the window asks of a Unix desktop that Qt does not answer.

#include "ui/platform/System.h"

namespace zabuki::ui {

QStringList CalculatorCandidates() {
  return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
          QStringLiteral("mate-calc"),        QStringLiteral("galculator"),
          QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
}

}  // namespace zabuki::ui
