// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/sheet/WindowParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include "ui/sheet/FiguresNews.h"
#include "ui/widgets/FittingFace.h"

namespace zabuki::ui {

QLineEdit* MainControls::Field(EntryField field) const {
  switch (field) {
    case EntryField::Text1:
      return memo1Field;
    case EntryField::Text2:
      return memo2Field;
    case EntryField::Text3:
      break;
  }
  return numberField;
}

bool MainControls::Memo1Shown() const { return memo1Box->isChecked(); }
bool MainControls::Memo2Shown() const { return memo2Box->isChecked(); }

namespace {

// The design's face is narrower than its stand-ins: a text that would be cut off at the edge of
// the width it has is drawn smaller instead, so that all fifteen digits stay readable.
void SetFittingText(QLabel* label, const QString& text, int width) {
  QFont font = label->font();
  font.setPointSizeF(QApplication::font().pointSizeF());
  // The room left of the text: a framed label with no indent of its own indents its text by
  // half an "x" of its font.
  auto room = [label, width](const QFontMetrics& metrics) {
    const int indent = label->indent() >= 0      ? label->indent()
                       : label->frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2
                                                 : 0;
    const int frame = label->width() - label->contentsRect().width();
    return width - frame - 2 * label->margin() - indent - 1;
  };
  label->setFont(FitFace(font, text, room).font);
  label->setText(text);
}

}  // namespace

void MainControls::ShowFigures(const QString& status, const QString& total,
                               const QString& average) const {
  // The status grows to the right up to the command column's edge, then gets smaller.
  SetFittingText(statusLabel, status, statusRoom);
  statusLabel->adjustSize();
  SetFittingText(totalLabel, total, totalLabel->width());
  SetFittingText(averageLabel, average, averageLabel->width());
  if (figuresNews) figuresNews->Shown(status, total, average);
}

}  // namespace zabuki::ui
