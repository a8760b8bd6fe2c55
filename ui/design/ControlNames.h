// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The objectName of every control of the main window and of its dialogs, by role. The design
// tables, MainForm, the shortcuts and the tests all name a control through these; the names
// themselves are the design's and never change.

#include <array>

#include "core/RowFields.h"

namespace zabuki::ui::names {

inline constexpr char kMainForm[] = "Main_form";

// The main window, in the design table's order (which is also the Tab order).
inline constexpr char kMemo1Box[] = "Check1";
inline constexpr char kMemo2Box[] = "Check2";
inline constexpr char kNumberCaption[] = "Label1";
inline constexpr char kMemo1Field[] = "Text1";
inline constexpr char kMemo2Field[] = "Text2";
inline constexpr char kNumberField[] = "Text3";
inline constexpr char kGrid[] = "Grid1";
inline constexpr char kClearAllButton[] = "Command4";
inline constexpr char kSaveButton[] = "Command5";
inline constexpr char kOpenButton[] = "Command6";
inline constexpr char kPrintButton[] = "Command7";
inline constexpr char kHelpButton[] = "Command8";
inline constexpr char kSystemCalculatorButton[] = "Command9";
inline constexpr char kQuitButton[] = "Command10";
inline constexpr char kStatusLabel[] = "Label6";
inline constexpr char kTotalCaption[] = "Label4";
inline constexpr char kTotalLabel[] = "Label2";
inline constexpr char kAverageCaption[] = "Label5";
inline constexpr char kAverageLabel[] = "Label3";
inline constexpr char kInsertRowButton[] = "Command12";
inline constexpr char kDeleteRowButton[] = "Command13";
inline constexpr char kSortMemo1Button[] = "Command1";
inline constexpr char kSortMemo2Button[] = "Command2";
inline constexpr char kSortNumberButton[] = "Command3";
inline constexpr char kDeselectButton[] = "Command11";
inline constexpr char kCalculatorFrame[] = "Frame1";
inline constexpr char kSheetMemoCaption[] = "Label7";
inline constexpr char kSheetMemoField[] = "Text4";

// The quick calculator, within kCalculatorFrame.
inline constexpr char kCalcTotalButton[] = "Command14";
inline constexpr char kCalcAverageButton[] = "Command15";
inline constexpr char kCalculatorDisplay[] = "Text5";
inline constexpr char kCalcPlusButton[] = "Command16";
inline constexpr char kCalcMinusButton[] = "Command17";
inline constexpr char kCalcTimesButton[] = "Command18";
inline constexpr char kCalcDivideButton[] = "Command19";
inline constexpr char kCalcEqualsButton[] = "Command20";
inline constexpr char kCalcClearButton[] = "Command21";

// The confirmation dialogs, and the three controls each of them has.
inline constexpr char kClearAllDialog[] = "F_gohasan";
inline constexpr char kQuitDialog[] = "F_owari";
inline constexpr char kPrintDialog[] = "F_insatsu";
inline constexpr char kRecoveryDialog[] = "F_fukugen";
inline constexpr char kQuestionLabel[] = "Label1";
inline constexpr char kYesButton[] = "Command1";  // いいよ, or はい
inline constexpr char kNoButton[] = "Command2";   // やっぱりダメ, or いいえ

// The main window's controls of each row field, by RowField: its entry field, the box that
// shows or hides it (none: always shown) and the button that sorts by it.
struct FieldControls {
  const char* entryField;
  const char* shownBox;
  const char* sortButton;
};
inline constexpr std::array<FieldControls, kRowFieldCount> kFieldControls{{
    {kMemo1Field, kMemo1Box, kSortMemo1Button},
    {kMemo2Field, kMemo2Box, kSortMemo2Button},
    {kNumberField, nullptr, kSortNumberButton},
}};

}  // namespace zabuki::ui::names
