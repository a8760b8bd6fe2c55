// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/design/ConfirmDialog.h"

#include <QLabel>
#include <QPushButton>

#include "core/Texts.h"
#include "core/qt/QtText.h"
#include "ui/design/ControlFactory.h"
#include "ui/design/ControlNames.h"
#include "ui/place/WindowPlacement.h"

namespace zabuki::ui {
namespace {

using K = ControlKind;
using R = ResizeRule;
// Red, green and blue from the high byte down: the question's text colour in three designs, but
// the background in kInsatsu.
constexpr std::uint32_t kBlue = 0x0000FF;

// clang-format off
constexpr ControlDef kGohasan[] = {
    {names::kQuestionLabel, K::Label, u"現在のデータをすべて破棄して、初期状態にします。よろしいですか？",
     {240, 240, 4995, 495}, R::Fixed, 0xFFFF00, kBlue, kWrapped},
    {names::kYesButton, K::Button, u"いいよ", {780, 1020, 1515, 495}},
    {names::kNoButton, K::Button, u"やっぱりダメ", {3120, 1020, 1515, 495}, R::Fixed, 0xFFFF80},
};

// With kSizedToText, CreateControl calls adjustSize on the label, so 4140 x 225 is only its
// starting size; the position stays.
constexpr ControlDef kOwari[] = {
    {names::kQuestionLabel, K::Label, u"【ざぶきのすけ】を終了してよろしいですか？", {480, 240, 4140, 225},
     R::Fixed, 0x00FFFF, kBlue, kSizedToText},
    {names::kYesButton, K::Button, u"いいよ", {600, 840, 1575, 495}},
    {names::kNoButton, K::Button, u"やっぱりダメ", {2880, 840, 1575, 495}},
};

// R::Fixed is the default, spelt out only to reach the colours after it in the row.
constexpr ControlDef kInsatsu[] = {
    {names::kQuestionLabel, K::Label, u"プリンターの準備はよろしいですか？", {720, 300, 3450, 225},
     R::Fixed, kBlue, 0xFFFF00, kSizedToText},
    {names::kYesButton, K::Button, u"いいよ", {600, 960, 1635, 495}},
    {names::kNoButton, K::Button, u"やっぱりダメ", {2700, 960, 1635, 495}},
};

// The question at a start after a sheet was left unsaved; Label1 gets its text when it opens.
constexpr ControlDef kFukugen[] = {
    {names::kQuestionLabel, K::Label, u"", {240, 240, 4995, 735}, R::Fixed, 0xFFFF00, kBlue, kWrapped},
    {names::kYesButton, K::Button, u"はい", {780, 1260, 1515, 495}},
    {names::kNoButton, K::Button, u"いいえ", {3120, 1260, 1515, 495}, R::Fixed, 0xFFFF80},
};

// clang-format on

constexpr DialogDesign kGohasanDesign{names::kClearAllDialog, 5430, 1725, 0xFFFF00, kGohasan};
constexpr DialogDesign kOwariDesign{names::kQuitDialog, 5055, 1545, 0x00FFFF, kOwari};
// 240 twips taller than kGohasanDesign: its question is 735 high against 495 and its buttons stand
// at 1260 against 1020, which keeps 210 below them in both.
constexpr DialogDesign kFukugenDesign{names::kRecoveryDialog, 5430, 1965, 0xFFFF00, kFukugen};
// Its 5010 x 1620 is taken as the client area, like the other two: as an outer size it would
// leave the buttons (down to 1455) under the bottom frame.
constexpr DialogDesign kInsatsuDesign{names::kPrintDialog, 5010, 1620, kBlue, kInsatsu, u"  印刷"};

}  // namespace

const DialogDesign& GohasanDesign() { return kGohasanDesign; }
const DialogDesign& OwariDesign() { return kOwariDesign; }
const DialogDesign& InsatsuDesign() { return kInsatsuDesign; }
const DialogDesign& FukugenDesign() { return kFukugenDesign; }

// Builds the controls from the design table, then finds them again by objectName. The lookups are
// used unchecked, so a design must hold a label and two buttons under the three shared names.
ConfirmDialog::ConfirmDialog(const DialogDesign& design, QWidget* owner, const Twips& twips)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  setObjectName(QString::fromLatin1(design.name));
  // Closing deletes the dialog, so it must be created with new and not used afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(twips.ToPxX(design.clientWidth), twips.ToPxY(design.clientHeight));
  SetBackground(this, design.background);
  // Creation order is also the Tab order, which puts the yes button before the no button.
  for (const ControlDef& def : design.controls) CreateControl(def, this, twips);

  // Passes the label its own text, to copy the design's question into the accessible description.
  SetQuestion(findChild<QLabel*>(QString::fromLatin1(names::kQuestionLabel))->text());

  auto* yes = findChild<QPushButton*>(QString::fromLatin1(names::kYesButton));
  auto* no = findChild<QPushButton*>(QString::fromLatin1(names::kNoButton));
  connect(yes, &QPushButton::clicked, this, &ConfirmDialog::YesClicked);
  connect(no, &QPushButton::clicked, this, &QDialog::reject);
  // Enter answers "やっぱりダメ", so that a stray key never clears, quits or prints.
  yes->setAutoDefault(true);
  // CreateControl turned autoDefault off. With it on for both, the button with the focus becomes
  // the default, so Enter presses yes once the user has tabbed there.
  no->setAutoDefault(true);
  no->setDefault(true);
  // Focus must start here too, as a focused yes button would take over the default.
  no->setFocus();

  setWindowTitle(Q(texts::kAppTitle) + Q(design.captionSuffix));
  if (owner) CentreOver(this, owner);
}

// The label is not resized, so a new question must fit the place it already has.
void ConfirmDialog::SetQuestion(const QString& question) {
  findChild<QLabel*>(QString::fromLatin1(names::kQuestionLabel))->setText(question);
  setAccessibleDescription(question);
}

}  // namespace zabuki::ui
