// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/design/MainFormDesign.h"

namespace zabuki::ui {
namespace {

using K = ControlKind;
using R = ResizeRule;
constexpr std::uint32_t kGreen = 0xC0FFC0, kGrey = 0xC0C0C0, kWhite = 0xFFFFFF;

// Creation order is also the Tab order.
// clang-format off
constexpr ControlDef kMain[] = {
    {"Check1", K::CheckBox, u"ﾒﾓ1", {180, 180, 735, 225}, R::Fixed, kGreen, 0x000000, kTicked},
    {"Check2", K::CheckBox, u"ﾒﾓ2", {180, 540, 735, 225}, R::Fixed, kGreen, kPlatformColour,
     kTicked},
    {"Label1", K::Label, u"数値", {420, 900, 450, 225}, R::Fixed, kGreen, kPlatformColour,
     kSizedToText},
    {"Text1", K::TextField, u"", {960, 120, 2355, 330}, R::Widen, 0xC0FFFF, kPlatformColour, kPlain,
     u"ﾒﾓ1"},
    {"Text2", K::TextField, u"", {960, 480, 2355, 330}, R::Widen, 0xC0FFFF, kPlatformColour, kPlain,
     u"ﾒﾓ2"},
    {"Text3", K::TextField, u"", {960, 840, 2355, 330}, R::Widen, kWhite, kPlatformColour,
     kRightAligned | kKeysOnly, u"数値"},
    {"Grid1", K::Grid, u"", {120, 1260, 3195, 3615}, R::WidenAndDeepen, kPlatformColour,
     kPlatformColour, kPlain, u"集計表"},
    {"Command4", K::Button, u"御破算で願いましては", {3420, 120, 2535, 495}, R::MoveRight, kGrey},
    {"Command5", K::Button, u"保存", {3420, 660, 1215, 375}, R::MoveRight, kGrey},
    {"Command6", K::Button, u"読込み", {4740, 660, 1215, 375}, R::MoveRight, kGrey},
    {"Command7", K::Button, u"印刷", {3420, 1080, 1215, 375}, R::MoveRight, kGrey},
    {"Command8", K::Button, u"ヘルプ", {4740, 1080, 1215, 375}, R::MoveRight, kGrey},
    {"Command9", K::Button, u"上等な電卓を呼び出す", {3420, 1500, 2535, 375}, R::MoveRight, kGrey},
    {"Command10", K::Button, u"終了する", {3420, 1920, 2535, 495}, R::MoveRight, kGrey},
    {"Label6", K::Label, u"", {4020, 2520, 615, 225}, R::MoveRight, kGreen, 0x0000FF, kSizedToText,
     {}, u"状態"},
    {"Label4", K::Label, u"合計", {3420, 2880, 495, 225}, R::MoveRight, kGreen, kPlatformColour,
     kBold | kSizedToText},
    {"Label2", K::Label, u"", {4020, 2820, 1935, 375}, R::MoveRight, kWhite, kPlatformColour,
     kBold | kBordered},
    {"Label5", K::Label, u"平均", {3420, 3300, 495, 225}, R::MoveRight, kGreen, kPlatformColour,
     kBold | kSizedToText},
    {"Label3", K::Label, u"", {4020, 3240, 1935, 375}, R::MoveRight, kWhite, kPlatformColour,
     kBold | kBordered},
    {"Command12", K::Button, u"行挿入", {3420, 3840, 1215, 315}, R::MoveRight},
    {"Command13", K::Button, u"行削除", {4740, 3840, 1215, 315}, R::MoveRight},
    {"Command1", K::Button, u"並替(ﾒﾓ1)", {3420, 4200, 1215, 315}, R::MoveRight, kWhite},
    {"Command2", K::Button, u"並替(ﾒﾓ2)", {4740, 4200, 1215, 315}, R::MoveRight, kWhite},
    {"Command3", K::Button, u"並替(数値)", {3420, 4560, 1215, 315}, R::MoveRight, kWhite},
    {"Command11", K::Button, u"選択解除", {4740, 4560, 1215, 315}, R::MoveRight, kWhite},
    {"Frame1", K::Frame, u"ちょっとした電卓", {120, 4980, 5835, 915}, R::MoveDown, 0xFFFFC0},
    {"Label7", K::Label, u"メモ", {180, 6000, 360, 225}, R::MoveDown, kGreen, kPlatformColour,
     kSizedToText},
    {"Text4", K::TextField, u"", {600, 5940, 5355, 375}, R::MoveDownAndWiden, kPlatformColour,
     kPlatformColour, kPlain, u"メモ"},
};
// clang-format on

// clang-format off
constexpr ControlDef kCalculator[] = {
    {"Command14", K::Button, u"合計", {180, 360, 615, 315}},
    {"Command15", K::Button, u"平均", {900, 360, 615, 315}},
    {"Text5", K::TextField, u"", {1620, 360, 2715, 330}, R::Fixed, kPlatformColour, kPlatformColour,
     kBold | kRightAligned | kKeysOnly, u"ちょっとした電卓"},
    {"Command16", K::Button, u"＋", {4440, 180, 375, 315}},
    {"Command17", K::Button, u"－", {4440, 540, 375, 315}},
    {"Command18", K::Button, u"×", {4860, 180, 375, 315}},
    {"Command19", K::Button, u"÷", {4860, 540, 375, 315}},
    {"Command20", K::Button, u"＝", {5280, 180, 375, 315}},
    {"Command21", K::Button, u"C", {5280, 540, 375, 315}},
};
// clang-format on

}  // namespace

std::span<const ControlDef> MainFormControls() { return kMain; }
std::span<const ControlDef> CalculatorControls() { return kCalculator; }

}  // namespace zabuki::ui
