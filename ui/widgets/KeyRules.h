// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// What the entry fields do with a typed character. Keys that type nothing (arrows, Home, Delete,
// function keys) are no characters and always reach the field; nor are Tab and Shift+Tab, which
// move the focus on from every field and never change the sheet.

#include <optional>
#include <string_view>

class QKeyEvent;

namespace zabuki::ui {

inline constexpr char16_t kBackspace = 8;
inline constexpr char16_t kEnter = 13;

// The character a key press types: Enter 13, Backspace 8, Esc 27, Ctrl+letter its control
// code, otherwise the first character of its text; none for Tab and Shift+Tab.
std::optional<char16_t> KeyCharacter(const QKeyEvent& event);

enum class KeyAction { Insert, Commit, Refuse };

// Text1 and Text2: Enter commits, everything else goes in.
KeyAction MemoKeyAction(char16_t ch);
// Text3: digits, "." and Backspace go in, "-" only into an empty field, Enter commits.
KeyAction NumberKeyAction(char16_t ch, bool fieldEmpty);

// A text that arrives whole (a paste, a drop, an input-method commit) goes into Text3 or Text5
// only when each of its characters, typed one after another at the caret, would go in as a key:
// so in Text3 a "-" only as the first character of a text for an empty field. Control
// characters are no keys in a text: Backspace, Enter and Tab refuse it.
bool NumberTextAdmitted(std::u16string_view text, bool fieldEmpty);
bool CalcTextAdmitted(std::u16string_view text);

}  // namespace zabuki::ui
