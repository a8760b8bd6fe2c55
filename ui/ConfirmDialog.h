#pragma once
// A fixed-size confirmation dialog: a question in Label1, "いいよ" in Command1 (accept) and
// "やっぱりダメ" in Command2 (reject; also Esc, Enter and the close box). Created afresh at every
// opening and destroyed when it closes.

#include <QDialog>
#include <cstdint>
#include <span>

#include "ControlSpec.h"

namespace zabuki::ui {

struct DialogDesign {
  const char* name;
  int clientWidth, clientHeight;  // twips
  std::uint32_t background;
  std::span<const ControlSpec> controls;
};

const DialogDesign& GohasanDesign();  // clear all
const DialogDesign& OwariDesign();    // quit

class ConfirmDialog : public QDialog {
  Q_OBJECT

public:
  // Application-modal, caption set, centred over the owner; not yet shown.
  ConfirmDialog(const DialogDesign& design, QWidget* owner, const Twips& twips);
};

}  // namespace zabuki::ui
