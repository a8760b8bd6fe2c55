// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The system's own texts that more than one subsystem uses.

#include <string_view>

namespace zabuki::texts {

inline constexpr std::u16string_view kAppTitle = u"【ざぶきのすけ】Ver.1.0";
inline constexpr std::u16string_view kSignature = u"【ざぶきのすけ】";
inline constexpr std::u16string_view kShortTitle = u"zabuki";
inline constexpr std::u16string_view kNewSheet = u"新規データ";
// What a printout or a PDF file is called when the sheet has no file name yet.
inline constexpr std::u16string_view kUntitled = u"無題";
// The fields as the grid heads them and the save reasons name them.
inline constexpr std::u16string_view kMemo1 = u"ﾒﾓ1";
inline constexpr std::u16string_view kMemo2 = u"ﾒﾓ2";
inline constexpr std::u16string_view kValue = u"数値";
inline constexpr std::u16string_view kSheetMemo = u"メモ";
inline constexpr std::u16string_view kAllSelected = u"すべて選択中";
inline constexpr std::u16string_view kNewRowSelected = u"新規行を選択中";
inline constexpr std::u16string_view kRangeSuffix = u"行を選択中";
inline constexpr std::u16string_view kInvalidRangeTitle = u"選択された範囲が不正です。";
inline constexpr std::u16string_view kInvalidRangeText = u"全体の合計と平均を表示します。";
inline constexpr std::u16string_view kNotASheetFile =
    u"これは【ざぶきのすけ】のファイルではありません。";
inline constexpr std::u16string_view kCannotOpenTitle = u"データを読込めません。";
inline constexpr std::u16string_view kCannotStartTitle = u"【ざぶきのすけ】を起動できません。";

// What --version of every program says after the name and version, in UTF-8.
inline constexpr std::string_view kLicenceLines =
    "Copyright (c) 2026 The zabuki authors\n"
    "MIT ライセンスのもとで、自由に使い、変え、配ることができます。無保証です。\n"
    "Released under the MIT License: free to use, change and share, without warranty.\n";

}  // namespace zabuki::texts
