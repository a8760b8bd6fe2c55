// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/design/MainFormDesign.h"

#include "ui/design/ControlNames.h"

namespace zabuki::ui {
namespace {

using K = ControlKind;
using R = ResizeRule;
// Holds the main window's layout as two constant tables, one for the window itself and one for the
// calculator frame, and hands them out as read-only spans. Each row gives a control's name, kind,
// caption and rectangle in twips, then optional values by position, so a row that sets a late one
// must spell out those before it. kGreen has the same value as kMainBackground in the header, so
// labels painted with it blend into the window; change both together.
constexpr std::uint32_t kGreen = 0xC0FFC0, kGrey = 0xC0C0C0, kWhite = 0xFFFFFF;

// Creation order is also the Tab order.
// clang-format off
constexpr ControlDef kMain[] = {
    {names::kMemo1Box, K::CheckBox, u"ﾒﾓ1", {180, 180, 735, 225}, R::Fixed, kGreen, 0x000000, kTicked},
    {names::kMemo2Box, K::CheckBox, u"ﾒﾓ2", {180, 540, 735, 225}, R::Fixed, kGreen, kPlatformColour,
     kTicked},
    {names::kNumberCaption, K::Label, u"数値", {420, 900, 450, 225}, R::Fixed, kGreen, kPlatformColour,
     kSizedToText},
    {names::kMemo1Field, K::TextField, u"", {960, 120, 2355, 330}, R::Widen, 0xC0FFFF, kPlatformColour, kPlain,
     u"ﾒﾓ1"},
    {names::kMemo2Field, K::TextField, u"", {960, 480, 2355, 330}, R::Widen, 0xC0FFFF, kPlatformColour, kPlain,
     u"ﾒﾓ2"},
    {names::kNumberField, K::TextField, u"", {960, 840, 2355, 330}, R::Widen, kWhite, kPlatformColour,
     kRightAligned | kKeysOnly, u"数値"},
    {names::kGrid, K::Grid, u"", {120, 1260, 3195, 3615}, R::WidenAndDeepen, kPlatformColour,
     kPlatformColour, kPlain, u"集計表"},
    {names::kClearAllButton, K::Button, u"御破算で願いましては", {3420, 120, 2535, 495}, R::MoveRight, kGrey},
    {names::kSaveButton, K::Button, u"保存", {3420, 660, 1215, 375}, R::MoveRight, kGrey},
    {names::kOpenButton, K::Button, u"読込み", {4740, 660, 1215, 375}, R::MoveRight, kGrey},
    {names::kPrintButton, K::Button, u"印刷", {3420, 1080, 1215, 375}, R::MoveRight, kGrey},
    {names::kHelpButton, K::Button, u"ヘルプ", {4740, 1080, 1215, 375}, R::MoveRight, kGrey},
    {names::kSystemCalculatorButton, K::Button, u"上等な電卓を呼び出す", {3420, 1500, 2535, 375}, R::MoveRight, kGrey},
    {names::kQuitButton, K::Button, u"終了する", {3420, 1920, 2535, 495}, R::MoveRight, kGrey},
    {names::kStatusLabel, K::Label, u"", {4020, 2520, 615, 225}, R::MoveRight, kGreen, 0x0000FF, kSizedToText,
     {}, u"状態"},
    {names::kTotalCaption, K::Label, u"合計", {3420, 2880, 495, 225}, R::MoveRight, kGreen, kPlatformColour,
     kBold | kSizedToText},
    {names::kTotalLabel, K::Label, u"", {4020, 2820, 1935, 375}, R::MoveRight, kWhite, kPlatformColour,
     kBold | kBordered},
    {names::kAverageCaption, K::Label, u"平均", {3420, 3300, 495, 225}, R::MoveRight, kGreen, kPlatformColour,
     kBold | kSizedToText},
    {names::kAverageLabel, K::Label, u"", {4020, 3240, 1935, 375}, R::MoveRight, kWhite, kPlatformColour,
     kBold | kBordered},
    {names::kInsertRowButton, K::Button, u"行挿入", {3420, 3840, 1215, 315}, R::MoveRight},
    {names::kDeleteRowButton, K::Button, u"行削除", {4740, 3840, 1215, 315}, R::MoveRight},
    {names::kSortMemo1Button, K::Button, u"並替(ﾒﾓ1)", {3420, 4200, 1215, 315}, R::MoveRight, kWhite},
    {names::kSortMemo2Button, K::Button, u"並替(ﾒﾓ2)", {4740, 4200, 1215, 315}, R::MoveRight, kWhite},
    {names::kSortNumberButton, K::Button, u"並替(数値)", {3420, 4560, 1215, 315}, R::MoveRight, kWhite},
    {names::kDeselectButton, K::Button, u"選択解除", {4740, 4560, 1215, 315}, R::MoveRight, kWhite},
    {names::kCalculatorFrame, K::Frame, u"ちょっとした電卓", {120, 4980, 5835, 915}, R::MoveDown, 0xFFFFC0},
    {names::kSheetMemoCaption, K::Label, u"メモ", {180, 6000, 360, 225}, R::MoveDown, kGreen, kPlatformColour,
     kSizedToText},
    {names::kSheetMemoField, K::TextField, u"", {600, 5940, 5355, 375}, R::MoveDownAndWiden, kPlatformColour,
     kPlatformColour, kPlain, u"メモ"},
};
// clang-format on

// clang-format off
constexpr ControlDef kCalculator[] = {
    {names::kCalcTotalButton, K::Button, u"合計", {180, 360, 615, 315}},
    {names::kCalcAverageButton, K::Button, u"平均", {900, 360, 615, 315}},
    {names::kCalculatorDisplay, K::TextField, u"", {1620, 360, 2715, 330}, R::Fixed, kPlatformColour, kPlatformColour,
     kBold | kRightAligned | kKeysOnly, u"ちょっとした電卓"},
    {names::kCalcPlusButton, K::Button, u"＋", {4440, 180, 375, 315}},
    {names::kCalcMinusButton, K::Button, u"－", {4440, 540, 375, 315}},
    {names::kCalcTimesButton, K::Button, u"×", {4860, 180, 375, 315}},
    {names::kCalcDivideButton, K::Button, u"÷", {4860, 540, 375, 315}},
    {names::kCalcEqualsButton, K::Button, u"＝", {5280, 180, 375, 315}},
    {names::kCalcClearButton, K::Button, u"C", {5280, 540, 375, 315}},
};
// clang-format on

}  // namespace

// The span views an array with static storage, so it stays valid for the whole run and the caller
// frees nothing. The rectangles line up on shared edges: the entry fields and the grid end at 3315
// (960 + 2355 and 120 + 3195), the right-hand column starts at 3420 and ends at 5955 (4740 +
// 1215), within the design width of 6060. Moving or widening one control means checking its
// neighbours against these edges.
std::span<const ControlDef> MainFormControls() { return kMain; }
// These rectangles count from the frame's corner, not the window's: the ＝ button at 5280, 180 in a
// frame at 120, 4980 stands near 5400, 5160 on the window. They must fit the frame's 5835 by 915;
// the furthest edges are 5655 (5280 + 375) and 855 (540 + 315).
std::span<const ControlDef> CalculatorControls() { return kCalculator; }

}  // namespace zabuki::ui
