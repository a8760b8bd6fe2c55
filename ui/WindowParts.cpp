#include "WindowParts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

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

void MainControls::ShowFigures(const QString& status, const QString& total,
                               const QString& average) const {
  label6->setText(status);
  label6->adjustSize();
  label2->setText(total);
  label3->setText(average);
}

}  // namespace zabuki::ui
