// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Frame1: a group box drawn the classic way, its border through the middle of its caption, so
// that the line stays above the controls placed near its top.

#include <QGroupBox>

namespace zabuki::ui {

class CaptionFrame : public QGroupBox {
public:
  using QGroupBox::QGroupBox;

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zabuki::ui
