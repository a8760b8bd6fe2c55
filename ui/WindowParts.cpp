#include "WindowParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace zabuki::ui {

QLineEdit* MainControls::Field(EntryField field) const {
  switch (field) {
    case EntryField::Text1:
      return text1;
    case EntryField::Text2:
      return text2;
    case EntryField::Text3:
      break;
  }
  return text3;
}

bool MainControls::Memo1Shown() const { return check1->isChecked(); }
bool MainControls::Memo2Shown() const { return check2->isChecked(); }

namespace {

// The design's face is narrower than its stand-ins: a figure that would be cut off at the
// label's edge is drawn smaller instead, so that all fifteen digits stay readable.
void SetFittingText(QLabel* label, const QString& text) {
  QFont font = label->font();
  font.setPointSizeF(QApplication::font().pointSizeF());
  const int room = label->contentsRect().width() - 2;
  const int needed = QFontMetrics(font).horizontalAdvance(text);
  if (needed > room && room > 0) {
    font.setPointSizeF(std::max(6.0, font.pointSizeF() * room / needed));
  }
  label->setFont(font);
  label->setText(text);
}

}  // namespace

void MainControls::ShowFigures(const QString& status, const QString& total,
                               const QString& average) const {
  label6->setText(status);
  label6->adjustSize();
  SetFittingText(label2, total);
  SetFittingText(label3, average);
}

}  // namespace zabuki::ui
