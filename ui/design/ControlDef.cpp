// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/design/ControlDef.h"

namespace zabuki::ui {

// Applies one resize rule to a copy of a control's pixel rectangle. The move calls keep its size:
// with dw 40 and dh 20, MoveDownAndWiden turns 100 x 30 at top 200 into 140 x 30 at top 220.
QRect Resized(QRect place, ResizeRule rule, int dw, int dh) {
  switch (rule) {
    case ResizeRule::Fixed:
      break;
    case ResizeRule::Widen:
      place.setWidth(place.width() + dw);
      break;
    case ResizeRule::WidenAndDeepen:
      place.setWidth(place.width() + dw);
      place.setHeight(place.height() + dh);
      break;
    case ResizeRule::MoveRight:
      place.moveLeft(place.left() + dw);
      break;
    case ResizeRule::MoveDown:
      place.moveTop(place.top() + dh);
      break;
    case ResizeRule::MoveDownAndWiden:
      place.moveTop(place.top() + dh);
      place.setWidth(place.width() + dw);
      break;
  }
  return place;
}

}  // namespace zabuki::ui
