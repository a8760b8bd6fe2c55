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

bool MainControls::Shown(RowField field) const {
  const QCheckBox* box = shownBoxes[static_cast<std::size_t>(field)];
  return !box || box->isChecked();
}

FieldsShown MainControls::Shown() const {
  FieldsShown shown{};
  for (const FieldDef& def : kRowFields)
    shown[static_cast<std::size_t>(def.field)] = Shown(def.field);
  return shown;
}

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
