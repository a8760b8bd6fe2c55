// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A fixed-size confirmation dialog: a question in Label1, "いいよ" in Command1 and "やっぱりダメ"
// in Command2 (reject; also Esc, Enter and the close box). "いいよ" only tells the owner, which
// does the work and closes the dialog when it is done, or leaves it open after a refusal.
// Created afresh at every opening and destroyed when it closes.

#include <QDialog>
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/design/ControlDef.h"

namespace zabuki::ui {

struct DialogDesign {
  const char* name;
  int clientWidth, clientHeight;  // twips
  std::uint32_t background;
  std::span<const ControlDef> controls;
  std::u16string_view captionSuffix = {};  // after the application title
};

const DialogDesign& GohasanDesign();  // clear all
const DialogDesign& OwariDesign();    // quit
const DialogDesign& InsatsuDesign();  // print
const DialogDesign& FukugenDesign();  // the recovery question: はい in Command1, いいえ in Command2

class ConfirmDialog : public QDialog {
  Q_OBJECT

public:
  // Application-modal, caption set, centred over the owner; not yet shown.
  ConfirmDialog(const DialogDesign& design, QWidget* owner, const Twips& twips);

  // The question in Label1, also the dialog's accessible description: a screen reader reads a
  // dialog's loose labels only when they hold several blank-separated words, which Japanese
  // text never does, and reads the description instead.
  void SetQuestion(const QString& question);

signals:
  void YesClicked();
};

}  // namespace zabuki::ui
